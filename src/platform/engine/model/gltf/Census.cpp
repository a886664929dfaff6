#include "platform/engine/model/gltf/Census.h"

#include <bit>
#include <nlohmann/json.hpp>

#include "platform/base/Strings.h"

namespace Kiln::Gltf {
namespace {

constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxItems = 65536;

/// What each thing of a description costs the import's trees, in bytes, as measured in the release build: the checked
/// tree, the text written of it for the parser, and the parser's own tree; for text, also the bytes that a `data:`
/// address decodes to. Extras and extensions reach only the first, and cost half as much; a scene's extras, whose
/// animator is read again from their text, cost as much as the rest.
constexpr std::size_t kNumberCost = 44;
constexpr std::size_t kLiteralCost = 56;
constexpr std::size_t kTextCost = 132;
constexpr std::size_t kTextByteCost = 5;
constexpr std::size_t kContainerCost = 160;
constexpr std::size_t kMemberCost = 176;
/// A byte of the text that is written of the checked tree for the parser, which is held while the parser reads it.
constexpr std::size_t kWrittenByteCost = 1;

/// A map entry of the parser's: its node's links and the header of its allocation, beyond its key and value.
constexpr std::size_t kMapNodeCost = 48;
constexpr std::size_t kIndexEntryCost = kMapNodeCost + sizeof(std::pair<const std::string, int>);
constexpr std::size_t kParameterEntryCost = kMapNodeCost + sizeof(std::pair<const std::string, tinygltf::Parameter>);

/// What the parser builds of the values at a place of the description, beyond what their values cost: a record for
/// each item of a list there, and an entry for each member of an object there. Places are named by the members that
/// lead to them, through the items of lists. What lies elsewhere the parser does not read, nor buffers and images,
/// which are taken out before, nor extras and extensions.
struct Records {
    std::string_view place;
    std::size_t item = 0;    ///< The record of an item of a list, which the parser appends to a list of its own.
    std::size_t member = 0;  ///< The entry of a member of an object, which the parser keeps in a map.
    std::size_t beyond = 0;  ///< What each item costs beyond its record.
};
constexpr Records kRecords[] = {
    {"accessors", sizeof(tinygltf::Accessor)},
    {"animations", sizeof(tinygltf::Animation)},
    {"animations/channels", sizeof(tinygltf::AnimationChannel)},
    {"animations/samplers", sizeof(tinygltf::AnimationSampler)},
    {"bufferViews", sizeof(tinygltf::BufferView)},
    {"cameras", sizeof(tinygltf::Camera)},
    {"materials", sizeof(tinygltf::Material), kParameterEntryCost, 100},  // its default factors
    {"materials/pbrMetallicRoughness", 0, kParameterEntryCost},
    {"meshes", sizeof(tinygltf::Mesh)},
    {"meshes/primitives", sizeof(tinygltf::Primitive)},
    {"meshes/primitives/attributes", 0, kIndexEntryCost},
    {"meshes/primitives/targets", sizeof(std::map<std::string, int>), kIndexEntryCost},
    {"meshes/weights", sizeof(double)},
    {"nodes", sizeof(tinygltf::Node)},
    {"nodes/children", sizeof(int)},
    {"nodes/weights", sizeof(double)},
    {"samplers", sizeof(tinygltf::Sampler)},
    {"scenes", sizeof(tinygltf::Scene)},
    {"scenes/nodes", sizeof(int)},
    {"skins", sizeof(tinygltf::Skin)},
    {"skins/joints", sizeof(int)},
    {"textures", sizeof(tinygltf::Texture)},
};

/// The records of the place that `member` of the place `within` leads to, or null where the parser builds none.
const Records* RecordsOf(const Records* within, std::string_view member) {
    const std::string_view prefix = within ? within->place : "";
    const auto found = std::ranges::find_if(kRecords, [&](const Records& records) {
        const std::string_view place = records.place;
        if (prefix.empty()) return place == member;
        return place.size() == prefix.size() + 1 + member.size() && place.starts_with(prefix) &&
               place[prefix.size()] == '/' && place.ends_with(member);
    });
    return found == std::end(kRecords) ? nullptr : &*found;
}

/// The most that `count` records take while the parser appends them one by one to a list that doubles as it grows:
/// while the list moves, the old copy and the new one are both held, but of the new one only what has been written is
/// resident, and the old one, a large block that has a mapping of its own while a game runs, goes back to the system
/// once it is freed. So the peak is the last move, to twice the largest power of two below `count`: between one and
/// two records an item, the more the closer `count` lies above a power of two. That is also what a short list holds
/// once it is full, as its room is never given back.
std::size_t RecordsPeak(std::size_t count, std::size_t record) {
    return (count < 2 ? count : 2 * std::bit_floor(count - 1)) * record;
}

/// The parser's record of a sparse accessor lies within that of the accessor; this is what it adds.
constexpr std::size_t kSparseAccessorCost = 100;

std::size_t CostOf(const Tally& tally) {
    return tally.numbers * kNumberCost + tally.literals * kLiteralCost + tally.texts * kTextCost +
           tally.textBytes * kTextByteCost + tally.containers * kContainerCost + tally.members * kMemberCost +
           tally.widening * kWrittenByteCost + tally.records;
}

/// How many bytes longer a number becomes in the text written for the parser than it is in the file: a whole number
/// written as a fraction, such as 1e18, is written as an integer, of all its digits.
std::size_t WideningOf(double value, std::string_view text) {
    if (!IsWholeNumber(value)) return 0;
    const std::size_t digits = fmt::formatted_size("{}", static_cast<std::int64_t>(value));
    return digits > text.size() ? digits - text.size() : 0;
}

/// Counts as the JSON library's parser reads, which builds no tree and does not recurse.
class Counter {
public:
    explicit Counter(Census& census) : census(census) {}

    bool null() { return Scalar(&Tally::literals); }
    bool boolean(bool /*value*/) { return Scalar(&Tally::literals); }
    bool number_integer(std::int64_t /*value*/) { return Scalar(&Tally::numbers); }
    bool number_unsigned(std::uint64_t /*value*/) { return Scalar(&Tally::numbers); }
    bool number_float(double value, const std::string& text) {
        const Frame frame = Enter(false);
        frames.pop_back();
        ++frame.tally->numbers;
        // Extras are not written for the parser.
        if (!frame.isExtras) frame.tally->widening += WideningOf(value, text);
        return true;
    }
    bool string(std::string& text) {
        Tally& tally = *Enter(false).tally;
        frames.pop_back();
        ++tally.texts;
        tally.textBytes += text.size();
        return true;
    }
    bool binary(nlohmann::json::binary_t& /*bytes*/) { return false; }

    bool start_object(std::size_t /*size*/) { return Open(true); }
    bool start_array(std::size_t /*size*/) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        Tally& tally = *frames.back().tally;
        ++tally.members;
        tally.textBytes += name.size();
        key_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const nlohmann::detail::exception& /*error*/) {
        return false;
    }

private:
    enum class Place { Root, List, Accessor, Scene, Other };

    struct Frame {
        Place place = Place::Other;
        Tally* tally = nullptr;
        bool isExtras = false;  ///< Within extras, and so costs less, or within a scene's extras, which cost as much.
        bool isAccessorList = false;
        bool isSceneList = false;
        bool isList = false;
        const Records* records = nullptr;  ///< What the parser builds of this value, if anything.
        std::size_t size = 0;
    };

    /// Where the next value lies. The frame that it opens, if it is an object or a list, is on top afterwards.
    Frame& Enter(bool isList, bool isObject = false) {
        if (frames.empty()) {
            Require(isObject, "the model's description is no JSON object");
            return frames.emplace_back(Frame{Place::Root, &census.outside});
        }
        Frame& parent = frames.back();
        Require(++parent.size <= kMaxItems, "the model's description is too large");
        const std::string name = std::exchange(key_, {});
        Frame frame{Place::Other, parent.tally, parent.isExtras};
        if (!parent.isExtras && IsExtrasOrExtensions(name)) {
            frame.isExtras = true;
            if (parent.place != Place::Scene || name != "extras") frame.tally = &census.extras;
        } else if (parent.place == Place::Root && isList) {
            frame = {Place::List, &census.lists[name]};
            frame.isAccessorList = name == "accessors";
            frame.isSceneList = name == "scenes";
        } else if (parent.place == Place::List) {
            ++parent.tally->items;
            if (parent.isAccessorList) frame.place = Place::Accessor;
            if (parent.isSceneList) frame.place = Place::Scene;
        } else if (parent.place == Place::Accessor && name == "sparse") {
            ++census.sparse.items;
            frame.tally = &census.sparse;
        }
        frame.isList = isList;
        if (!frame.isExtras) frame.records = RecordsWithin(parent, name, isList);
        return frames.emplace_back(frame);
    }

    /// What the parser builds of a value of `parent`, which is `name` if `parent` is an object.
    static const Records* RecordsWithin(const Frame& parent, std::string_view name, bool isList) {
        if (parent.place == Place::Root) return RecordsOf(nullptr, name);
        if (!parent.records) return nullptr;
        // An item of a list stands where the list stands; a list within a list stands nowhere that the parser reads.
        if (parent.isList) return isList ? nullptr : parent.records;
        return RecordsOf(parent.records, name);
    }

    bool Scalar(std::size_t Tally::* kind) {
        ++(Enter(false).tally->*kind);
        frames.pop_back();
        return true;
    }

    bool Open(bool isObject) {
        Require(frames.size() < kMaxDepth, "the model's description is too large");
        ++Enter(!isObject, isObject).tally->containers;
        return true;
    }

    /// Now that the size of the list or object is known, so is what the parser builds of it.
    bool Close() {
        const Frame& frame = frames.back();
        if (frame.records && frame.isList) {
            frame.tally->records += RecordsPeak(frame.size, frame.records->item) + frame.size * frame.records->beyond;
        } else if (frame.records) {
            frame.tally->records += frame.size * frame.records->member;
        }
        frames.pop_back();
        return true;
    }

    Census& census;
    std::vector<Frame> frames;
    std::string key_;  ///< The name of the member whose value comes next.
};

}  // namespace

Census TakeCensus(std::string_view description) {
    Census census;
    Counter counter(census);
    Require(nlohmann::json::sax_parse(description.begin(), description.end(), &counter),
            "the model's description is no JSON object");
    return census;
}

void ChargeDescription(const Census& census, MemoryBudget& budget) {
    struct Share {
        std::string complaint;
        std::size_t cost;
    };
    const Tally& outside = census.outside;
    std::vector<Share> shares = {
        {"too many numbers", outside.numbers * kNumberCost + outside.widening * kWrittenByteCost},
        {"too many values of true, false and null", outside.literals * kLiteralCost},
        {"too much text", outside.texts * kTextCost + outside.textBytes * kTextByteCost},
        {"too many objects and lists", outside.containers * kContainerCost},
        {"too many members of objects", outside.members * kMemberCost},
        {"too much in extras and extensions", CostOf(census.extras) / 2},
        {"too much in its sparse accessors", CostOf(census.sparse) + census.sparse.items * kSparseAccessorCost},
    };
    for (const auto& [list, tally] : census.lists) {
        shares.push_back({fmt::format("too much in its {}", Strings::Excerpt(list, kMaxQuotedName)), CostOf(tally)});
    }
    std::size_t total = 0;
    for (const Share& share : shares) total += share.cost;
    const Share& largest = *std::ranges::max_element(shares, {}, &Share::cost);
    budget.Spend(total, 1, "the model's description holds " + largest.complaint);
}

}  // namespace Kiln::Gltf
