/*
 * Turns the animator text that `GltfFile` keeps for a scene into an `AnimatorController`. The JSON
 * is first read into plain records, and then `AnimatorReader` replaces the names in them by
 * indices and clips: parameters come before layers, and a layer's states before its transitions,
 * because the later ones refer to the earlier. Clips are built from the file's animations in the
 * engine's mirrored space, and their tracks find nodes by the child indices in `places`, so the
 * scene's nodes must have been read before. Counts and bytes are charged to allowances and a
 * budget that the caller passes in, and exceeding one ends the import with a `ModelError`.
 */
#include <functional>
#include <unordered_map>

#include "platform/base/JsonRecord.h"
#include "platform/base/Strings.h"
#include "platform/engine/model/gltf/GltfFile.h"

namespace Kiln::Gltf {
namespace {

struct ParameterRecord {
    std::string name;
    std::string type = "float";
    RawJson default_;
};
BOOST_DESCRIBE_STRUCT(ParameterRecord, (), (name, type, default_))

struct ConditionRecord {
    std::string parameter;
    std::string is = "equal";
    // A condition that gives only its parameter thus compares it for equality with 1, the number
    // that a true flag counts as.
    RawJson value{"1"};
};
BOOST_DESCRIBE_STRUCT(ConditionRecord, (), (parameter, is, value))

struct TransitionRecord {
    // May be empty, and then no source state is looked up; `to` must name a state of the same
    // layer.
    std::string from;
    std::string to;
    std::vector<ConditionRecord> conditions;
    std::optional<float> exitTime;
};
BOOST_DESCRIBE_STRUCT(TransitionRecord, (), (from, to, conditions, exitTime))

struct StateRecord {
    std::string name;
    // The name of one of the file's animations; when empty, the state gets a null clip.
    std::string clip;
    bool loop = false;
};
BOOST_DESCRIBE_STRUCT(StateRecord, (), (name, clip, loop))

struct LayerRecord {
    std::string name;
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> transitions;
};
BOOST_DESCRIBE_STRUCT(LayerRecord, (), (name, states, transitions))

struct AnimatorRecord {
    std::vector<ParameterRecord> parameters;
    std::vector<LayerRecord> layers;
};
BOOST_DESCRIBE_STRUCT(AnimatorRecord, (), (parameters, layers))

constexpr std::size_t kMaxAnimatorEntries = 4096;

constexpr std::pair<std::string_view, AnimatorParameterType> kParameterTypes[] = {
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger}};
constexpr std::pair<std::string_view, AnimatorComparison> kComparisons[] = {{"equal", AnimatorComparison::Equals},
                                                                            {"notEqual", AnimatorComparison::NotEqual},
                                                                            {"greater", AnimatorComparison::Greater},
                                                                            {"less", AnimatorComparison::Less}};
// Morph weights have no entry, so `ReadClip` has to skip their channels before it looks a path up
// here.
constexpr std::pair<std::string_view, AnimatedProperty> kProperties[] = {
    {"translation", AnimatedProperty::LocalPosition},
    {"rotation", AnimatedProperty::LocalRotation},
    {"scale", AnimatedProperty::LocalScale}};
constexpr std::pair<std::string_view, KeyInterpolation> kInterpolations[] = {
    {"STEP", KeyInterpolation::Step}, {"LINEAR", KeyInterpolation::Linear}, {"CUBICSPLINE", KeyInterpolation::Cubic}};

ModelError Missing(const char* what, std::string_view name) {
    return ModelError(fmt::format("there is no {} \"{}\"", what, Strings::Excerpt(name, kMaxQuotedName)));
}

/// The item whose `key` is `name`.
template <class Items, class Key>
const auto& Named(const Items& items, Key key, std::string_view name, const char* what) {
    // A linear search in which the first match wins. The result refers into `items`, which must
    // outlive it.
    const auto found = std::ranges::find(items, name, key);
    if (found == std::end(items)) throw Missing(what, name);
    return *found;
}

/// The index of the first item of each name. The names are the items' own.
using Places = std::unordered_map<std::string_view, std::size_t>;

// `try_emplace` keeps the earlier index when a name repeats: "Idle", "Run", "Idle" give Idle 0 and
// Run 1. The keys are views of the items' strings, so the items must neither move nor change their
// names while the map is in use.
template <class Items, class Key>
Places PlacesOf(const Items& items, Key key) {
    Places places;
    for (std::size_t index = 0; index < items.size(); ++index)
        places.try_emplace(std::invoke(key, items[index]), index);
    return places;
}

/// The index of the first item of that name.
std::size_t PlaceOf(const Places& places, std::string_view name, const char* what) {
    const auto found = places.find(name);
    if (found == places.end()) throw Missing(what, name);
    return found->second;
}

// Words match exactly, case included, and an unknown one is refused with `what` saying which kind
// of word it was.
template <class T, std::size_t N>
T Meaning(const std::pair<std::string_view, T> (&words)[N], std::string_view word, const char* what) {
    return Named(words, &std::pair<std::string_view, T>::first, word, what).second;
}

/// A flag counts as 0 or 1.
float NumberOf(const RawJson& value) {
    // Empty text, as of a parameter without a default, counts as 0 like "false".
    if (value.text.empty() || value.text == "false") return 0;
    return value.text == "true" ? 1 : Sane(FromJsonText<double>(value.text));
}

// Applies to the tangents of cubic keys as well as to their values. A translation (1, 2, 3)
// becomes (-1, 2, 3, 0); a scale keeps its factors, since flipping an axis does not change a
// stretch along it.
Vec4 Mirrored(Vec4 value, AnimatedProperty property) {
    if (property == AnimatedProperty::LocalRotation) return MirrorRotation(value);
    return Vec4(Vec3(property == AnimatedProperty::LocalPosition ? MirrorPoint(value) : value), 0);
}

/// The numbers of a value of the property.
int ComponentsOf(AnimatedProperty property) {
    return property == AnimatedProperty::LocalRotation ? 4 : 3;
}

/// The track's property and interpolation are known.
void ReadKeys(GltfFile& file, const tinygltf::AnimationSampler& sampler, AnimationTrack& track) {
    const bool isCubic = track.interpolation == KeyInterpolation::Cubic;
    const int components = ComponentsOf(track.property);
    const std::vector<float> times = file.ReadNumbers(sampler.input, 1);
    const std::vector<float> values = file.ReadNumbers(sampler.output, components);
    // A cubic key has three values: two cubic rotation keys need 2 * 4 * 3 = 24 numbers, two
    // linear translation keys 2 * 3 = 6. `value` below relies on this to stay within the list.
    Require(values.size() == times.size() * components * (isCubic ? 3 : 1),
            "an animation's times and values differ in number");

    // `index` counts values, not keys or numbers. With three components, w stays 0.
    const auto value = [&](std::size_t index) {
        Vec4 read(0);
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(index * components), components, &read[0]);
        return Mirrored(read, track.property);
    };
    track.keys.reserve(times.size());
    for (std::size_t key = 0; key < times.size(); ++key) {
        const float time = times[key];
        // Equal neighbouring times pass, a negative first time does not, and a time that is not a
        // number fails the comparison too.
        Require(time >= (key == 0 ? 0 : times[key - 1]), "an animation's times do not ascend");
        // glTF stores a cubic key as in-tangent, value, out-tangent, while `Keyframe` takes the
        // value first: key 1 is built from values 4, 3 and 5.
        track.keys.push_back(isCubic ? Keyframe{time, value(3 * key + 1), value(3 * key), value(3 * key + 2)}
                                     : Keyframe{time, value(key)});
    }
}

// Serves one scene and one call of `Read`, which moves the controller out.
class AnimatorReader {
public:
    AnimatorReader(GltfFile& file, const NodePlaces& places, Allowance& tracks, MemoryBudget& budget)
        : file(file), places(places), tracks(tracks), budget(budget) {}

    AnimatorController Read(const AnimatorRecord& record) {
        // Parameters, layers, states, transitions and conditions all draw on this one allowance,
        // each list before anything is built of it.
        entries.Spend(record.parameters.size() + record.layers.size());
        for (const ParameterRecord& parameter : record.parameters) {
            // The one number fills every form of the value: a default of 0.5 is kept as 0.5, as
            // the integer 0 and as true.
            const float value = NumberOf(parameter.default_);
            controller.parameters.push_back({parameter.name, Meaning(kParameterTypes, parameter.type, "parameter type"),
                                             value, static_cast<int>(value), value != 0});
        }
        // Built only once the list is complete, because a later `push_back` could move the names
        // that the map's keys view.
        parameters = PlacesOf(controller.parameters, &AnimatorParameter::name);
        for (const LayerRecord& layer : record.layers) controller.layers.push_back(ReadLayer(layer));
        return std::move(controller);
    }

private:
    AnimatorLayer ReadLayer(const LayerRecord& record) {
        entries.Spend(record.states.size() + record.transitions.size());
        AnimatorLayer layer{record.name};
        for (const StateRecord& state : record.states) {
            layer.states.push_back({state.name, state.clip.empty() ? nullptr : Clip(state.clip), state.loop});
        }
        // Waits for all states, so that a transition may lead to one listed after its source, and
        // so that the viewed names stay put.
        const Places states = PlacesOf(layer.states, &AnimatorState::name);
        for (const TransitionRecord& transition : record.transitions) {
            layer.transitions.push_back(ReadTransition(transition, states));
        }
        return layer;
    }

    AnimatorTransition ReadTransition(const TransitionRecord& record, const Places& states) {
        entries.Spend(record.conditions.size());
        AnimatorTransition transition{.to = PlaceOf(states, record.to, "state"), .exitTime = record.exitTime};
        if (!record.from.empty()) transition.from = PlaceOf(states, record.from, "state");
        for (const ConditionRecord& condition : record.conditions) {
            transition.conditions.push_back({PlaceOf(parameters, condition.parameter, "parameter"),
                                             Meaning(kComparisons, condition.is, "comparison"),
                                             NumberOf(condition.value)});
        }
        return transition;
    }

    std::shared_ptr<const AnimationClip> Clip(const std::string& name) {
        const auto& animation = Named(file.Root().animations, &tinygltf::Animation::name, name, "animation");
        // Spent for each state that names the clip, even if it is already built: two states that
        // play one clip of 10 channels spend 20, while its keys are charged once.
        tracks.Spend(animation.channels.size());
        // Inserts a null pointer for a new name, which the next line fills.
        std::shared_ptr<const AnimationClip>& clip = clips[name];
        if (!clip) clip = std::make_shared<AnimationClip>(ReadClip(animation));
        return clip;
    }

    /// A channel of the clip that moves a node of the scene, and what it reads.
    struct Channel {
        const tinygltf::AnimationSampler& sampler;
        const std::vector<int>& place;
        AnimatedProperty property;
        KeyInterpolation interpolation;
    };

    /// Channels that move morph weights, or nodes of other scenes, are left out. The keys of the others are charged
    /// before any of them is read, and so is reading the largest of them.
    AnimationClip ReadClip(const tinygltf::Animation& animation) {
        constexpr const char* kComplaint = "the model has too many animation keys";
        std::vector<Channel> channels;
        std::size_t reading = 0;
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            if (channel.target_node == -1 || channel.target_path == "weights") continue;
            // Called for its check alone: an index outside the file's nodes is refused here,
            // rather than passed over below as a node of another scene.
            At(file.Root().nodes, channel.target_node, "node");
            const auto place = places.find(channel.target_node);
            if (place == places.end()) continue;
            const tinygltf::AnimationSampler& sampler = At(animation.samplers, channel.sampler, "animation sampler");
            const Channel read{sampler, place->second, Meaning(kProperties, channel.target_path, "animated property"),
                               Meaning(kInterpolations, sampler.interpolation, "interpolation")};
            // The count comes from the accessor's description, so the charge needs none of its
            // elements.
            const std::size_t keys = At(file.Root().accessors, sampler.input, "accessor").count;
            budget.Spend(keys, kKeyCost, kComplaint);
            // The largest is enough, as one track is read at a time. With 4-byte floats, 100 cubic
            // rotation keys take 100 * 52 = 5200 bytes and 300 linear translation keys 300 * 16 =
            // 4800, so 5200 is charged.
            reading = std::max(reading, keys * KeyReadingCost(read.interpolation, ComponentsOf(read.property)));
            channels.push_back(read);
        }
        budget.Spend(reading, 1, kComplaint);
        AnimationClip clip{animation.name};
        clip.tracks.reserve(channels.size());
        for (const Channel& channel : channels) {
            AnimationTrack& track = clip.tracks.emplace_back();
            track.childIndices = channel.place;
            track.property = channel.property;
            track.interpolation = channel.interpolation;
            ReadKeys(file, channel.sampler, track);
        }
        return clip;
    }

    GltfFile& file;
    const NodePlaces& places;
    Allowance& tracks;
    MemoryBudget& budget;
    Allowance entries{kMaxAnimatorEntries, "animator entries"};
    AnimatorController controller;
    // `ReadTransition` uses it for the conditions of every layer.
    Places parameters;  ///< Of the controller's, which do not move once read.
    // By animation name, so that states of any layer share one clip. It is not shared between
    // scenes, since the tracks hold paths within this scene.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
};

}  // namespace

std::shared_ptr<const AnimatorController> ReadAnimator(GltfFile& file, int index, const NodePlaces& places,
                                                       Allowance& tracks, MemoryBudget& budget) {
    const std::string* const extras = file.AnimatorOf(index);
    if (!extras) return nullptr;
    const tinygltf::Scene& scene = file.Root().scenes.at(index);
    // The record's texts say what is wrong, but not where.
    try {
        AnimatorRecord record;
        WithJson(*extras, [&](const Json& json) { record = JsonMemberOr<AnimatorRecord>(json, "animator"); });
        // Stays inside the `try` because `NumberOf` parses the raw values of parameters and
        // conditions only now, and a `JsonError` from there should name the scene too.
        return std::make_shared<AnimatorController>(AnimatorReader(file, places, tracks, budget).Read(record));
    } catch (const JsonError& error) {
        throw ModelError(fmt::format("the animator of scene \"{}\" is invalid: {}",
                                     Strings::Excerpt(scene.name, kMaxQuotedName), error.what()));
    }
}

}  // namespace Kiln::Gltf
