/*
 * Takes apart a binary glTF file held in memory and gives its accessors and images out as plain
 * values. The constructor works in a fixed order: container, memory charge, JSON tree, then steps
 * that check, read or cut parts of that one tree, and last the parser, which fills `root` from
 * what remains. Later reads start from an index: Locate checks and charges the accessor, Run and
 * ViewBytes prove its byte range, and ReplacementsOf adds sparse values on top. A null first
 * pointer travels through these steps as the sign for zeros.
 */
#include "platform/engine/model/gltf/GltfFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/base/Strings.h"
#include "platform/engine/model/gltf/Census.h"

namespace Kiln::Gltf {
namespace {

constexpr std::size_t kFileHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
// Both chunk types are their four letters read as one little-endian number, the form in which Load
// gives them on a little-endian machine.
constexpr std::uint32_t kDescriptionChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinaryChunk = 0x004E4942;       // "BIN\0"
// 8 MiB. ContainerOf applies it before the census or the JSON parser walks the text.
constexpr std::size_t kMaxJsonSize = 8U << 20;
// A total over the file's accessors, not a limit for one of them. Charge draws on it.
constexpr std::size_t kMaxElements = 16'000'000;
/// An element without a buffer view costs the file no bytes, so a file of a few hundred bytes could otherwise ask for
/// the whole allowance above. A closed mesh of 8 million triangles has as many vertices as this.
constexpr std::size_t kMaxElementsWithoutView = 4'000'000;
constexpr double kMaxMagnitude = 1e9;

// Unsigned int and double are left out, so ReadElements refuses them although Locate would accept
// their sizes.
constexpr int kVectorComponentTypes[] = {TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                         TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                         TINYGLTF_COMPONENT_TYPE_FLOAT};
constexpr int kIndexComponentTypes[] = {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT};

// Copies instead of casting the pointer, because offsets in the file need not be aligned for T.
// The bytes are taken in the machine's own order, and T must be trivially copyable.
template <class T>
T Load(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

struct Chunk {
    std::uint32_t type;
    std::string_view bytes;
};

/// Takes one chunk off the front of `rest`.
Chunk TakeChunk(std::string_view& rest) {
    // This comes first: the reads of the header and the subtraction in the next check both need at
    // least 8 bytes.
    Require(rest.size() >= kChunkHeaderSize, "the file is cut short");
    const std::size_t length = Load<std::uint32_t>(rest.data());
    // Compares with what is left after the header instead of adding to the length, so a huge
    // length cannot wrap around.
    Require(length <= rest.size() - kChunkHeaderSize, "a chunk runs past the file's end");
    const Chunk chunk{Load<std::uint32_t>(rest.data() + 4), rest.substr(kChunkHeaderSize, length)};
    // The length is used as written, with no rounding for padding. A chunk of 20 bytes moves
    // `rest` by 28, and the next header must start there.
    rest.remove_prefix(kChunkHeaderSize + length);
    return chunk;
}

/// The description, and the binary chunk if there is one.
struct Container {
    // Both members are views into the bytes given to ContainerOf. Nothing is copied, so those
    // bytes must outlive them.
    std::string_view description;
    std::optional<std::string_view> binary;
};

/// Checks the container. The binary chunk, if any, must be the second; chunks of other types are skipped, as the
/// format asks, since extensions may add them.
Container ContainerOf(std::string_view bytes) {
    Require(bytes.size() >= kFileHeaderSize && bytes.starts_with("glTF"), "the file is no glTF binary");
    Require(Load<std::uint32_t>(&bytes[4]) == 2, "the file is not of glTF version 2");
    const std::size_t length = Load<std::uint32_t>(&bytes[8]);
    // The stated length may be less than what was given. Bytes after it are cut off below and
    // never looked at.
    Require(length >= kFileHeaderSize && length <= bytes.size(), "the file is cut short");

    std::string_view rest = bytes.substr(kFileHeaderSize, length - kFileHeaderSize);
    const Chunk description = TakeChunk(rest);
    Require(description.type == kDescriptionChunk, "the file's first chunk is no description");
    Require(description.bytes.size() <= kMaxJsonSize, "the model's description is too long");
    Container container{description.bytes, std::nullopt};
    // The flag falls after the first round, also when that round skips a chunk of another type. So
    // description, binary, other is accepted, while description, other, binary is refused, and so
    // is a second binary chunk.
    for (bool isSecond = true; !rest.empty(); isSecond = false) {
        const Chunk chunk = TakeChunk(rest);
        if (chunk.type != kBinaryChunk) continue;
        Require(isSecond, "the file's binary chunk must come second");
        container.binary = chunk.bytes;
    }
    return container;
}

/// Strict, as the format's addresses hold nothing else; padding may be left out.
std::optional<std::string> DecodeBase64(std::string_view text) {
    static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr int kDigitBits = 6;
    // Padding is removed only when it fills the text to a multiple of four. Elsewhere a "=" stays,
    // is not found among the digits, and makes the text invalid.
    if (text.size() % 4 == 0 && text.ends_with('=')) text.remove_suffix(text.ends_with("==") ? 2 : 1);
    // One digit left over carries 6 bits, too few for a byte, so no encoder can have written it.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char digit : text) {
        const std::size_t value = kDigits.find(digit);
        if (value == std::string_view::npos) return std::nullopt;
        // Bits already given out are not cleared. They move up and fall off the unsigned number,
        // and the cast to char below keeps the low 8 bits only. For "TWE", 19 and 22 make 1238,
        // and shifted by 4 that gives 77, "M". Adding 4 makes 79236, and shifted by 2 its low byte
        // is 97, "a".
        group = group << kDigitBits | static_cast<std::uint32_t>(value);
        bits += kDigitBits;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(group >> bits);
        }
    }
    return bytes;
}

/// The bytes of an item's `data:` address, or null for an item without an address.
std::optional<std::string> DataOf(const nlohmann::json& item) {
    const auto address = item.find("uri");
    if (address == item.end()) return std::nullopt;
    // An address that is present but unusable is refused, never reported as null, so callers can
    // take null to mean that the item has no address.
    Require(address->is_string() && address->get_ref<const std::string&>().starts_with("data:"),
            "the model refers to another file");
    const std::string_view text = address->get_ref<const std::string&>();
    const std::size_t comma = text.find(',');
    std::optional<std::string> bytes;
    // The media type before ";base64" is not looked at. Without a comma `bytes` stays null and is
    // refused below, while an empty text after the comma is valid and gives no bytes.
    if (comma != std::string_view::npos && text.substr(0, comma).ends_with(";base64")) {
        bytes = DecodeBase64(text.substr(comma + 1));
    }
    Require(bytes.has_value(), "a data: address is not in base64");
    return bytes;
}

/// The format reads an accessor without a buffer view as zeros, but the parser refuses one that holds indices. So
/// these accessors point it to a stand-in view at the end of the list. Gives their indices.
std::vector<int> LendViews(nlohmann::json& description) {
    const std::size_t views = ListOf(description, "bufferViews").size();
    // Leaves early because `description["accessors"]` would add a null member to a description
    // that has none.
    if (ListOf(description, "accessors").empty()) return {};
    std::vector<int> viewless;
    nlohmann::json& accessors = description["accessors"];
    for (int index = 0; index < std::ssize(accessors); ++index) {
        if (accessors[index].contains("bufferView")) continue;
        accessors[index]["bufferView"] = views;
        viewless.push_back(index);
    }
    if (!viewless.empty()) description["bufferViews"].push_back({{"buffer", 0}, {"byteLength", 1}});
    return viewless;
}

template <class T>
double LoadNumber(const unsigned char* bytes, bool normalized) {
    const double value = Load<T>(bytes);
    // Divides by the type's largest value, so an unsigned byte of 255 becomes 1. Signed types
    // reach one step further down: -128 / 127 is about -1.008, which is raised to -1.
    return normalized ? std::max(value / std::numeric_limits<T>::max(), -1.0) : value;
}

double LoadComponent(const unsigned char* bytes, const tinygltf::Accessor& accessor) {
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return LoadNumber<std::int8_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return LoadNumber<std::uint8_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return LoadNumber<std::int16_t>(bytes, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return LoadNumber<std::uint16_t>(bytes, accessor.normalized);
        // Floats are given as stored, whatever the accessor says of normalizing.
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

// The sRGB curve from linear light to display values, limited to 0 to 1: a channel of 0.5 becomes
// about 0.735, and a negative one 0.
float DisplayChannel(float linear) {
    if (linear >= 1) return 1;
    return linear < 0.0031308f ? std::max(linear, 0.0f) * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

}  // namespace

float Sane(double value) {
    // Written so that NaN is refused too, since a comparison with it is false. Testing for a
    // greater value instead would let it through.
    Require(std::abs(value) <= kMaxMagnitude, "a number is out of range");
    return static_cast<float>(value);
}

// An empty list keeps the whole fallback, and a count below 4 keeps its last components: {1, 2, 3}
// over a fallback whose last component is 1 gives (1, 2, 3, 1). The count must not exceed 4.
Vec4 VectorOf(const std::vector<double>& numbers, std::size_t count, Vec4 fallback) {
    Require(numbers.empty() || numbers.size() == count, "a vector has the wrong length");
    for (int index = 0; index < std::ssize(numbers); ++index) fallback[index] = Sane(numbers[index]);
    return fallback;
}

// Alpha is a share of coverage, not light, so it is limited to its range but not put through the
// curve.
Color DisplayColor(Vec4 linear) {
    return {DisplayChannel(linear.r), DisplayChannel(linear.g), DisplayChannel(linear.b),
            std::clamp(linear.a, 0.0f, 1.0f)};
}

// The complaint is also the key under which charges add up, so charges for the same thing must use
// the same text. `bytesEach` must not be 0, as it is divided by.
void MemoryBudget::Spend(std::size_t count, std::size_t bytesEach, const std::string& complaint) {
    auto share = std::ranges::find(shares, complaint, &Share::complaint);
    // New shares go to the end, which keeps them in the order of their first charge. The choice
    // among equal shares below depends on that.
    if (share == shares.end()) share = shares.insert(share, Share{complaint});
    // Divides instead of multiplying, so a huge count cannot overflow: with 10 bytes left and 4
    // each, 2 fit and 3 do not.
    if (count <= left / bytesEach) {
        left -= count * bytesEach;
        share->bytes += count * bytesEach;
        return;
    }
    // The failed charge joins its share, held at SIZE_MAX if it would overflow, so that the blame
    // falls on the largest use and not on the last. Of 100 bytes, let one share hold 60 and
    // another 30: asking 20 more for the second makes it 50, and the first is still named.
    const std::size_t asked = count > SIZE_MAX / bytesEach ? SIZE_MAX : count * bytesEach;
    share->bytes = asked > SIZE_MAX - share->bytes ? SIZE_MAX : share->bytes + asked;
    // The first of equal shares: the one charged first.
    throw ModelError(std::ranges::max(shares, std::ranges::less{}, &Share::bytes).complaint);
}

GltfFile::GltfFile(std::string_view bytes, MemoryBudget& budget)
    : elements(kMaxElements, "vertices, indices and keys"),
      elementsWithoutView(kMaxElementsWithoutView, "accessor elements without a buffer view") {
    // The file's own size is charged first, so it competes with the trees when a complaint is
    // chosen.
    budget.Spend(bytes.size(), 1, "the file is too large");
    const Container container = ContainerOf(bytes);
    // The census works on the text, so a description whose trees would not fit is refused before
    // the next line builds the first of them.
    ChargeDescription(TakeCensus(container.description), budget);
    // With exceptions switched off, a syntax error gives a discarded value. That is no object
    // either, so the check below catches both cases.
    nlohmann::json description = nlohmann::json::parse(container.description, nullptr, false);
    Require(description.is_object(), "the model's description is no JSON object");
    // Must come before ReadyDescription, which erases the extras that hold the animators.
    TakeAnimators(description);
    ReadyDescription(description);
    ReadBuffers(description, container.binary);
    ReadImages(description);
    const std::vector<int> viewless = LendViews(description);
    Parse(description.dump());
    if (!viewless.empty()) root.bufferViews.pop_back();
    for (const int accessor : viewless) root.accessors.at(accessor).bufferView = -1;
}

void GltfFile::TakeAnimators(const nlohmann::json& description) {
    const auto scenes = description.find("scenes");
    // The tree is still unchecked here, so unfit shapes are passed over instead of refused.
    // ReadyDescription has yet to run.
    if (scenes == description.end() || !scenes->is_array()) return;
    for (int index = 0; index < std::ssize(*scenes); ++index) {
        const nlohmann::json& scene = (*scenes)[index];
        const auto extras = scene.find("extras");
        if (extras == scene.end() || !extras->is_object()) continue;
        const auto animator = extras->find("animator");
        // Kept as text, wrapped in an object with that one member and stored under the scene's
        // index. It no longer depends on the tree, which is changed and then dropped.
        if (animator != extras->end()) animators[index] = nlohmann::json{{"animator", *animator}}.dump();
    }
}

const std::string* GltfFile::AnimatorOf(int scene) const {
    const auto animator = animators.find(scene);
    return animator == animators.end() ? nullptr : &animator->second;
}

void GltfFile::ReadBuffers(nlohmann::json& description, std::optional<std::string_view> binary) {
    for (const nlohmann::json& item : ListOf(description, "buffers")) {
        const auto length = item.find("byteLength");
        Require(length != item.end(), "the model's description is invalid: a buffer has no byteLength");
        // ReadyForParser has already turned a whole 4.0 into an unsigned integer, so it passes
        // here. Negative and fractional lengths do not.
        Require(length->is_number_unsigned(),
                "the model's description is invalid: a buffer's byteLength is no count of bytes");
        const auto size = length->get<std::uint64_t>();
        const std::size_t index = buffers.size();
        // Added for items without data as well, so that positions in `buffers` match the indices
        // that views refer to. Such a buffer is refused only when ViewBytes is asked for it.
        Buffer& buffer = buffers.emplace_back();
        if (std::optional<std::string> data = DataOf(item)) {
            if (data->size() < size) throw ModelError(fmt::format("buffer {} holds less than its byteLength", index));
            // Only ever shortens, thanks to the check above: 12 decoded bytes with a byteLength of
            // 10 keep the first 10.
            data->resize(size);
            buffer.decoded = std::move(data);
        } else if (index == 0 && binary) {
            Require(size <= binary->size(), "buffer 0 is longer than the file's binary chunk");
            buffer.inFile = binary->substr(0, size);
        }
    }
    description.erase("buffers");
}

void GltfFile::ReadImages(nlohmann::json& description) {
    for (const nlohmann::json& item : ListOf(description, "images")) {
        Image& image = images.emplace_back();
        const auto view = item.find("bufferView");
        if (std::optional<std::string> data = DataOf(item)) {
            // Asked only once the address has been read, so an image with a bad address gets the
            // complaint about the address, even if it also has a view.
            Require(view == item.end(), "an image has both an address and a buffer view");
            image.decoded = std::move(*data);
        } else {
            Require(view != item.end(), "an image has neither an address nor a buffer view");
            // IndexOf checks only that this is an int of 0 or more. The view itself is looked up
            // when ImageBytes needs it.
            image.bufferView = IndexOf(*view);
        }
    }
    description.erase("images");
}

/// The parser recurses and would open files and copy the data of buffers, so it sees only a checked description that
/// has neither buffers nor images.
void GltfFile::Parse(const std::string& description) {
    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks({});
    std::string error;
    std::string warning;
    if (!parser.LoadASCIIFromString(&root, &error, &warning, description.data(),
                                    static_cast<unsigned>(description.size()), {})) {
        // Its texts end in a line break.
        const std::string_view reason = Strings::Trim(error);
        throw ModelError(fmt::format("the model's description is invalid: {}",
                                     reason.empty() ? "the parser gives no reason" : reason));
    }
}

std::span<const unsigned char> GltfFile::ViewBytes(int index) const {
    const tinygltf::BufferView& view = At(root.bufferViews, index, "buffer view");
    const Buffer& buffer = At(buffers, view.buffer, "buffer");
    // Decoded data goes before the file's binary chunk. ReadBuffers sets at most one of the two.
    const std::optional<std::string_view> data = buffer.decoded ? *buffer.decoded : buffer.inFile;
    if (!data) throw ModelError(fmt::format("buffer {} has no data", view.buffer));
    // The offset is checked first so that the subtraction cannot wrap. In a buffer of 100 bytes, a
    // view of 20 at offset 90 fails, as only 10 remain.
    Require(view.byteOffset <= data->size() && view.byteLength <= data->size() - view.byteOffset,
            "a buffer view runs past its buffer");
    return {reinterpret_cast<const unsigned char*>(data->data()) + view.byteOffset, view.byteLength};
}

// Gives the first of `count` elements once all of them are known to lie in the view. The count and
// the stride must be above 0, since one is subtracted from the first and the second is divided by.
// Both callers refuse an empty accessor beforehand.
const unsigned char* GltfFile::Run(int view, std::size_t offset, std::size_t count, std::size_t size,
                                   std::size_t stride) const {
    const std::span bytes = ViewBytes(view);
    // The last element needs only its own size, not a full stride. Three elements of 12 bytes at a
    // stride of 16 need 2 * 16 + 12 = 44 bytes, and (44 - 12) / 16 = 2 just allows them.
    Require(
        offset <= bytes.size() && size <= bytes.size() - offset && count - 1 <= (bytes.size() - offset - size) / stride,
        "an accessor runs past its buffer view");
    return bytes.data() + offset;
}

void GltfFile::Charge(int index) {
    const tinygltf::Accessor& accessor = At(root.accessors, index, "accessor");
    // An accessor that several meshes share, or that is read again, costs the allowance once.
    if (!charged.insert(index).second) return;
    elements.Spend(accessor.count);
    // These elements count against both allowances. The sparse count below is raised to 0 because
    // charging comes before ReplacementsOf refuses a negative one, which would otherwise become a
    // huge size.
    if (accessor.bufferView == -1) elementsWithoutView.Spend(accessor.count);
    // Its indices and its values.
    if (accessor.sparse.isSparse) elements.Spend(2 * static_cast<std::size_t>(std::max(accessor.sparse.count, 0)));
}

// `least` and `most` bound the components per element. Shape and count are checked before anything
// is charged, and the charge comes before a caller sets aside memory for the elements.
GltfFile::Elements GltfFile::Locate(int index, int least, int most) {
    const tinygltf::Accessor& accessor = At(root.accessors, index, "accessor");
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    const int componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    // The parser's helpers give a negative number for a type they do not know, which this refuses
    // before the sizes are multiplied.
    Require(components >= least && components <= most && componentSize > 0, "an accessor has an unfit type");
    Require(accessor.count > 0, "an accessor is empty");
    Charge(index);
    // No view means zeros. Callers must test `first` before they use At on the result.
    if (accessor.bufferView == -1) return {accessor, nullptr, 0, components, componentSize};

    const auto size = static_cast<std::size_t>(components) * componentSize;
    const std::size_t declaredStride = At(root.bufferViews, accessor.bufferView, "buffer view").byteStride;
    // A stride of 0 means that the elements are packed tight, so three floats then follow each
    // other every 12 bytes.
    const std::size_t stride = declaredStride == 0 ? size : declaredStride;
    Require(stride >= size, "an accessor's elements overlap");
    return {accessor, Run(accessor.bufferView, accessor.byteOffset, accessor.count, size, stride), stride, components,
            componentSize};
}

std::optional<GltfFile::Replacements> GltfFile::ReplacementsOf(const Elements& base) {
    const tinygltf::Accessor& accessor = base.accessor;
    if (!accessor.sparse.isSparse) return std::nullopt;
    const auto& indices = accessor.sparse.indices;
    const auto& values = accessor.sparse.values;
    const int count = accessor.sparse.count;
    // Run needs a count above 0, and the casts to unsigned sizes below need one that is not
    // negative.
    Require(count > 0, "a sparse accessor is empty");
    Require(indices.byteOffset >= 0 && values.byteOffset >= 0, "an accessor runs past its buffer view");
    Require(std::ranges::count(kIndexComponentTypes, indices.componentType) == 1,
            "a sparse accessor's indices must be unsigned integers");

    // Both lists are packed tight.
    const auto indexSize = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(indices.componentType));
    const unsigned char* const targets = Run(indices.bufferView, indices.byteOffset, count, indexSize, indexSize);
    const std::size_t size = static_cast<std::size_t>(base.components) * base.componentSize;
    // The values are described by the same accessor as the base, so they are read with its
    // component type and normalizing, but from their own view and without gaps.
    Replacements replacements{{},
                              {accessor, Run(values.bufferView, values.byteOffset, count, size, size), size,
                               base.components, base.componentSize}};
    replacements.targets.reserve(count);
    for (std::size_t at = 0; at < static_cast<std::size_t>(count); ++at) {
        const std::uint32_t target = LoadIndex(targets + at * indexSize, indices.componentType);
        Require(target < accessor.count, "a sparse accessor's index is out of range");
        // Strictly ascending, so no element is replaced twice. The test for the first entry also
        // keeps back() from being called on an empty list.
        Require(at == 0 || target > replacements.targets.back(), "a sparse accessor's indices do not ascend");
        replacements.targets.push_back(target);
    }
    return replacements;
}

// Gives `width` items of T for each element. `put` gets the place of the first of them and always
// four numbers, so `most` must not exceed 4.
template <class T, class Put>
std::vector<T> GltfFile::ReadElements(int accessor, int least, int most, std::size_t width, Put put) {
    const Elements source = Locate(accessor, least, most);
    Require(std::ranges::count(kVectorComponentTypes, source.accessor.componentType) == 1,
            "an accessor has an unfit component type");
    const std::optional<Replacements> replacements = ReplacementsOf(source);
    std::vector<T> items(source.accessor.count * width);
    const auto read = [&](const Elements& from, std::size_t element, std::size_t index) {
        // Components that the accessor lacks keep these values, so a three-part element ends in 1.
        // Those it has are all set to 0 if there is no view, so a four-part element then ends in
        // 0.
        float numbers[4] = {0, 0, 0, 1};
        for (int component = 0; component < from.components; ++component) {
            numbers[component] = from.first ? Sane(LoadComponent(from.At(element, component), from.accessor)) : 0;
        }
        put(&items[index * width], numbers);
    };
    // The base goes first, as the replacements must overwrite it. Entry `index` of the
    // replacements lands on element `targets[index]`.
    for (std::size_t index = 0; index < source.accessor.count; ++index) read(source, index, index);
    for (std::size_t index = 0; replacements && index < replacements->targets.size(); ++index) {
        read(replacements->values, index, replacements->targets[index]);
    }
    return items;
}

std::vector<Vec4> GltfFile::ReadVectors(int accessor, int least, int most) {
    return ReadElements<Vec4>(accessor, least, most, 1, [](Vec4* vector, const float(&numbers)[4]) {
        *vector = Vec4(numbers[0], numbers[1], numbers[2], numbers[3]);
    });
}

// Gives one flat list, in which 10 elements of 3 components make 30 floats. The accessor must have
// exactly this many components, at most 4.
std::vector<float> GltfFile::ReadNumbers(int accessor, int components) {
    return ReadElements<float>(
        accessor, components, components, components,
        [components](float* element, const float(&numbers)[4]) { std::copy_n(numbers, components, element); });
}

std::vector<std::uint32_t> GltfFile::ReadIndices(int accessor) {
    const Elements source = Locate(accessor, 1, 1);
    const int type = source.accessor.componentType;
    Require(std::ranges::count(kIndexComponentTypes, type) == 1, "indices must be unsigned integers");
    const std::optional<Replacements> replacements = ReplacementsOf(source);
    std::vector<std::uint32_t> indices(source.accessor.count);
    // Without a view the loop does not run, and the indices keep the zeros that the vector starts
    // with. Replacements still apply to them.
    for (std::size_t index = 0; source.first && index < indices.size(); ++index) {
        indices[index] = LoadIndex(source.At(index, 0), type);
    }
    for (std::size_t index = 0; replacements && index < replacements->targets.size(); ++index) {
        indices[replacements->targets[index]] = LoadIndex(replacements->values.At(index, 0), type);
    }
    return indices;
}

// The result points into this object's data and is not a copy, so it must not be used after the
// object is gone.
std::string_view GltfFile::ImageBytes(int index) const {
    const Image& image = At(images, index, "image");
    // ReadImages sets a view only for images without an address, so -1 means that the bytes were
    // decoded when the file was read.
    if (image.bufferView == -1) return image.decoded;
    const std::span bytes = ViewBytes(image.bufferView);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace Kiln::Gltf
