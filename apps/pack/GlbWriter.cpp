/*
 * Collects a JSON description and a string of binary data side by side, and joins them into one
 * file at the end. An added array becomes a view into the shared data plus an accessor that names
 * the view, and the returned index is how later items refer to it.
 */
#include "pack/GlbWriter.h"

#include <algorithm>

namespace Kiln::Pack {
namespace {

constexpr int kUnsignedInt = 5125;
constexpr int kFloat = 5126;
constexpr std::size_t kFileHeaderSize = 12;

template <class T>
std::string_view BytesOf(std::span<const T> items) {
    return {reinterpret_cast<const char*>(items.data()), items.size_bytes()};
}

// Lowest byte first, as the format wants on any machine: 258 gives the bytes 2, 1, 0, 0.
std::string Word(std::size_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
    return bytes;
}

// The outer remainder keeps an aligned string as it is: 5 bytes gain 3, 8 bytes gain none.
void Align(std::string& bytes, char filler) {
    bytes.append((4 - bytes.size() % 4) % 4, filler);
}

}  // namespace

int GlbWriter::Add(const char* list, nlohmann::json item) {
    description[list].push_back(std::move(item));
    return static_cast<int>(description[list].size()) - 1;
}

int GlbWriter::AddView(std::string_view bytes) {
    // The offset is taken before the bytes are appended, and the length leaves out the filler that
    // follows them.
    const int view = Add("bufferViews", {{"buffer", 0}, {"byteOffset", data.size()}, {"byteLength", bytes.size()}});
    data += bytes;
    Align(data, '\0');
    description["buffers"][0]["byteLength"] = data.size();
    return view;
}

int GlbWriter::AddFloats(std::span<const float> numbers, int width) {
    // The first element seeds the bounds, so at least `width` numbers are needed. With a width of
    // 3, index 7 is the second component of the third element.
    std::vector<float> least(numbers.begin(), numbers.begin() + width);
    std::vector<float> greatest = least;
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        least[index % width] = std::min(least[index % width], numbers[index]);
        greatest[index % width] = std::max(greatest[index % width], numbers[index]);
    }
    return Add("accessors", {{"bufferView", AddView(BytesOf(numbers))},
                             {"componentType", kFloat},
                             {"count", numbers.size() / width},
                             {"type", width == 1 ? "SCALAR" : "VEC" + std::to_string(width)},
                             {"min", least},
                             {"max", greatest}});
}

int GlbWriter::AddIndices(std::span<const std::uint32_t> indices) {
    return Add("accessors", {{"bufferView", AddView(BytesOf(indices))},
                             {"componentType", kUnsignedInt},
                             {"count", indices.size()},
                             {"type", "SCALAR"}});
}

std::string GlbWriter::Finish() const {
    std::string text = description.dump();
    // Spaces may follow JSON, zero bytes may not.
    Align(text, ' ');
    std::string chunks = Word(text.size()) + "JSON" + text;
    // The explicit length keeps the zero byte that ends the chunk's name.
    if (!data.empty()) chunks += Word(data.size()) + std::string("BIN\0", 4) + data;
    return "glTF" + Word(2) + Word(kFileHeaderSize + chunks.size()) + chunks;
}

}  // namespace Kiln::Pack
