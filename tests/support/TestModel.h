#pragma once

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

}  // namespace Kiln::Testing
