#pragma once

#include <cstring>

#include <fmt/format.h>

#include "pack/GlbWriter.h"

namespace Kiln::Testing {

/// The least model that the viewer takes, to be changed or damaged; link `kiln_pack`. Its scene "orvik" has node 0,
/// "orvik", whose child is node 1, "lower_teeth.1": a white square from (-1, -1) to (1, 1) that faces +Z.
/// Accessor and view 0 hold the positions, and 1 the indices.
inline Pack::GlbWriter SquareModel() {
    Pack::GlbWriter glb;
    glb.AddFloats(std::vector<float>{-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}, 3);
    glb.AddIndices(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    glb.description.update(nlohmann::json::parse(R"({
        "scenes": [{"name": "orvik", "nodes": [0]}],
        "nodes": [{"name": "orvik", "children": [1]}, {"name": "lower_teeth.1", "mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
        "materials": [{"name": "enamel"}]})"));
    return glb;
}

/// Sets the member at a JSON pointer.
inline Pack::GlbWriter With(Pack::GlbWriter glb, const std::string& pointer, const std::string& json) {
    glb.description[nlohmann::json::json_pointer(pointer)] = nlohmann::json::parse(json);
    return glb;
}

inline std::string Base64(std::string_view bytes) {
    static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = 0;
        for (std::size_t index = 0; index < 3; ++index) {
            group = group << 8 | (at + index < bytes.size() ? static_cast<unsigned char>(bytes[at + index]) : 0);
        }
        const std::size_t digits = std::min<std::size_t>(bytes.size() - at, 3) + 1;
        for (std::size_t index = 0; index < 4; ++index) {
            text += index < digits ? kDigits[group >> (18 - 6 * index) & 63] : '=';
        }
    }
    return text;
}

/// The contents of the file's binary chunk.
inline std::string BinaryOf(const Pack::GlbWriter& glb) {
    const std::string bytes = glb.Finish();
    std::uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, &bytes[12], 4);
    return bytes.substr(20 + jsonLength + 8);
}

/// The same model with its binary chunk in the description, as a `data:` address of buffer 0.
inline Pack::GlbWriter Inlined(const Pack::GlbWriter& glb, std::string_view type = "application/octet-stream") {
    Pack::GlbWriter inlined;
    inlined.description = glb.description;
    inlined.description["buffers"][0]["uri"] = fmt::format("data:{};base64,{}", type, Base64(BinaryOf(glb)));
    return inlined;
}

/// The square of `SquareModel`, written in the ways that the format also allows: its buffer in a `data:` address, its
/// positions and its indices zeros with some replaced by sparse accessors, in a file of a later version that 2.0 reads.
inline Pack::GlbWriter LenientSquareModel() {
    Pack::GlbWriter glb = SquareModel();
    const auto sparse = [&](int count, std::string_view targets, int values) {
        return nlohmann::json{{"count", count},
                              {"indices", {{"bufferView", glb.AddView(targets)}, {"componentType", 5121}}},
                              {"values", {{"bufferView", values}}}};
    };
    using namespace std::string_view_literals;
    // All four positions from view 0, and of the indices 0 1 2 0 2 3 the four that are not 0.
    glb.description["accessors"][0] = {
        {"componentType", 5126}, {"count", 4}, {"type", "VEC3"}, {"sparse", sparse(4, "\0\1\2\3"sv, 0)}};
    const int corners = glb.AddView("\1\0\2\0\2\0\3\0"sv);
    glb.description["accessors"][1] = {
        {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}, {"sparse", sparse(4, "\1\2\4\5"sv, corners)}};
    glb.description["asset"] = {{"version", "2.1"}, {"minVersion", "2.0"}};
    return Inlined(glb);
}

}  // namespace Kiln::Testing
