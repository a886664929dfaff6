#include "platform/engine/model/gltf/GltfFile.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace Kiln::Gltf {
namespace {

constexpr std::size_t kFileHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMaxJsonSize = 8U << 20;
constexpr int kMaxJsonDepth = 64;
constexpr std::size_t kMaxListLength = 65536;
constexpr std::size_t kMaxElements = 16'000'000;
constexpr double kMaxMagnitude = 1e9;

template <class T>
T Load(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// Takes one chunk off the front of `rest`.
std::string_view TakeChunk(std::string_view& rest) {
    Require(rest.size() >= kChunkHeaderSize, "the file is cut short");
    const std::size_t length = Load<std::uint32_t>(rest.data());
    Require(length <= rest.size() - kChunkHeaderSize, "a chunk runs past the file's end");
    const std::string_view chunk = rest.substr(kChunkHeaderSize, length);
    rest.remove_prefix(kChunkHeaderSize + length);
    return chunk;
}

/// Checks the container, and gives the text in it.
std::string_view JsonChunkOf(std::string_view bytes) {
    Require(bytes.size() >= kFileHeaderSize && bytes.starts_with("glTF"), "the file is no glTF binary");
    Require(Load<std::uint32_t>(&bytes[4]) == 2, "the file is not of glTF version 2");
    const std::size_t length = Load<std::uint32_t>(&bytes[8]);
    Require(length >= kFileHeaderSize && length <= bytes.size(), "the file is cut short");

    std::string_view rest = bytes.substr(kFileHeaderSize, length - kFileHeaderSize);
    const std::string_view json = TakeChunk(rest);
    while (!rest.empty()) TakeChunk(rest);
    Require(json.size() <= kMaxJsonSize, "the model's description is too long");
    return json;
}

void CheckSize(const nlohmann::json& value, int depth) {
    if (!value.is_structured()) return;
    Require(depth < kMaxJsonDepth && value.size() <= kMaxListLength, "the model's description is too large");
    for (const nlohmann::json& member : value) CheckSize(member, depth + 1);
}

void CheckSelfContained(const nlohmann::json& description, const char* list) {
    const auto items = description.find(list);
    if (items == description.end()) return;
    for (const nlohmann::json& item : *items) {
        if (!item.contains("uri")) continue;
        const nlohmann::json& uri = item["uri"];
        Require(uri.is_string() && uri.get_ref<const std::string&>().starts_with("data:"),
                "the model refers to another file");
    }
}

/// What must hold before the parser may see the text: it recurses, opens files and copies the data for each buffer.
void CheckDescription(std::string_view text) {
    const nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    Require(description.is_object(), "the model's description is no JSON object");
    CheckSize(description, 0);
    CheckSelfContained(description, "buffers");
    CheckSelfContained(description, "images");
    if (const auto buffers = description.find("buffers"); buffers != description.end()) {
        const auto isStored = [](const nlohmann::json& buffer) { return !buffer.contains("uri"); };
        Require(std::count_if(buffers->begin(), buffers->end(), isStored) <= 1, "two buffers claim the file's data");
    }
}

/// Decodes nothing. For a picture in a buffer view, `bytes` has not been checked and must not be read.
bool KeepImageBytes(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    if (image->bufferView == -1) image->image.assign(bytes, bytes + size);
    return true;
}

template <class T>
double LoadNumber(const unsigned char* bytes, bool normalized) {
    const double value = Load<T>(bytes);
    return normalized ? std::max(value / std::numeric_limits<T>::max(), -1.0) : value;
}

double LoadComponent(const unsigned char* bytes, const tinygltf::Accessor& accessor) {
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return LoadNumber<std::int8_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return LoadNumber<std::uint8_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return LoadNumber<std::int16_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return LoadNumber<std::uint16_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return Load<float>(bytes);
        default: throw ModelError("an accessor has an unfit component type");
    }
}

std::uint32_t LoadIndex(const unsigned char* bytes, int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Load<std::uint8_t>(bytes);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Load<std::uint16_t>(bytes);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return Load<std::uint32_t>(bytes);
        default: throw ModelError("indices must be unsigned integers");
    }
}

float DisplayChannel(float linear) {
    if (linear >= 1) return 1;
    return linear < 0.0031308f ? std::max(linear, 0.0f) * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

}  // namespace

float Sane(double value) {
    Require(std::abs(value) <= kMaxMagnitude, "a number is out of range");
    return static_cast<float>(value);
}

Vec4 VectorOf(const std::vector<double>& numbers, std::size_t count, Vec4 fallback) {
    Require(numbers.empty() || numbers.size() == count, "a vector has the wrong length");
    for (int index = 0; index < std::ssize(numbers); ++index) fallback[index] = Sane(numbers[index]);
    return fallback;
}

Color DisplayColor(Vec4 linear) {
    return {DisplayChannel(linear.r), DisplayChannel(linear.g), DisplayChannel(linear.b),
            std::clamp(linear.a, 0.0f, 1.0f)};
}

GltfFile::GltfFile(std::string_view bytes) : elements(kMaxElements, "vertices, indices and keys") {
    CheckDescription(JsonChunkOf(bytes));

    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks({});
    parser.SetImageLoader(KeepImageBytes, nullptr);
    parser.SetStoreOriginalJSONForExtrasAndExtensions(true);
    std::string error;
    std::string warning;
    if (!parser.LoadBinaryFromMemory(&root, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned>(bytes.size()))) {
        throw ModelError("the model's description is invalid: " + error);
    }
    if (!root.extensionsRequired.empty()) throw ModelError("the model needs " + root.extensionsRequired.front());
}

std::span<const unsigned char> GltfFile::ViewBytes(int index) const {
    const tinygltf::BufferView& view = At(root.bufferViews, index, "buffer view");
    const std::span data(At(root.buffers, view.buffer, "buffer").data);
    Require(view.byteOffset <= data.size() && view.byteLength <= data.size() - view.byteOffset,
            "a buffer view runs past its buffer");
    return data.subspan(view.byteOffset, view.byteLength);
}

GltfFile::Elements GltfFile::Locate(int index, int least, int most) {
    const tinygltf::Accessor& accessor = At(root.accessors, index, "accessor");
    Require(!accessor.sparse.isSparse, "sparse accessors are not supported");
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    const int componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    Require(components >= least && components <= most && componentSize > 0, "an accessor has an unfit type");
    Require(accessor.count > 0, "an accessor is empty");
    elements.Spend(accessor.count);

    const std::span bytes = ViewBytes(accessor.bufferView);
    const auto size = static_cast<std::size_t>(components) * componentSize;
    const std::size_t declaredStride = root.bufferViews[accessor.bufferView].byteStride;
    const std::size_t stride = declaredStride == 0 ? size : declaredStride;
    Require(stride >= size, "an accessor's elements overlap");
    Require(accessor.byteOffset <= bytes.size() && size <= bytes.size() - accessor.byteOffset &&
                accessor.count - 1 <= (bytes.size() - accessor.byteOffset - size) / stride,
            "an accessor runs past its buffer view");
    return {accessor, bytes.data() + accessor.byteOffset, stride, components, componentSize};
}

std::vector<Vec4> GltfFile::ReadVectors(int accessor, int least, int most) {
    const Elements source = Locate(accessor, least, most);
    std::vector<Vec4> vectors(source.accessor.count);
    for (std::size_t index = 0; index < vectors.size(); ++index) {
        float numbers[4] = {0, 0, 0, 1};
        const unsigned char* bytes = source.first + index * source.stride;
        for (int component = 0; component < source.components; ++component, bytes += source.componentSize) {
            numbers[component] = Sane(LoadComponent(bytes, source.accessor));
        }
        vectors[index] = {numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    return vectors;
}

std::vector<std::uint32_t> GltfFile::ReadIndices(int accessor) {
    const Elements source = Locate(accessor, 1, 1);
    std::vector<std::uint32_t> indices(source.accessor.count);
    for (std::size_t index = 0; index < indices.size(); ++index) {
        indices[index] = LoadIndex(source.first + index * source.stride, source.accessor.componentType);
    }
    return indices;
}

std::string_view GltfFile::ImageBytes(int index) const {
    const tinygltf::Image& image = At(root.images, index, "image");
    const std::span bytes = image.bufferView == -1 ? std::span(image.image) : ViewBytes(image.bufferView);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace Kiln::Gltf
