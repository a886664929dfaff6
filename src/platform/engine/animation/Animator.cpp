/*
 * Plays a controller's states on a tree of transforms. Each layer has a cursor, its current state
 * and the time in it, which every step advances and may move along one transition; then the pose
 * is written if something changed it. Tracks are grouped beforehand into bindings, one for each
 * target and property, so that several states and layers can drive the same value. Cursors and
 * bindings point into the controller's own vectors, so they are rebuilt whenever the controller is
 * set, and its layers, states and tracks must not be moved while it is in use.
 */
#include "platform/engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/base/FrameLoop.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
namespace {

double DefaultOf(const AnimatorParameter& parameter) {
    switch (parameter.type) {
        case AnimatorParameterType::Float: return parameter.defaultFloat;
        case AnimatorParameterType::Int: return parameter.defaultInt;
        case AnimatorParameterType::Bool: return parameter.defaultBool;
        case AnimatorParameterType::Trigger: break;
    }
    return 0;
}

double DurationOf(const AnimatorState& state) {
    const float length = state.clip ? state.clip->Length() : 0;
    // A state without a clip, or with one of no length, counts as one second long. Its time still
    // advances for exit times, and the division in `Advance` stays valid.
    return length > 0 ? length : 1;
}

Ref<Transform> TargetOf(const AnimationTrack& track, Ref<Transform> place) {
    // Indices {1, 0} lead to the second child and then to its first child. A missing child gives
    // null, and the track is then left out.
    if (track.childIndices.empty()) return track.path.empty() ? place : place->Find(track.path);
    for (const int index : track.childIndices) {
        if (index >= place->ChildCount()) return nullptr;
        place = place->Child(index);
    }
    return place;
}

Vec4 ReadProperty(const Transform& target, AnimatedProperty property) {
    if (property == AnimatedProperty::LocalRotation) {
        const Quat rotation = target.LocalRotation();
        return {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    return {property == AnimatedProperty::LocalPosition ? target.LocalPosition() : target.LocalScale(), 0};
}

void WriteProperty(Transform& target, AnimatedProperty property, Vec4 value) {
    switch (property) {
        case AnimatedProperty::LocalPosition: return target.SetLocalPosition(Vec3(value));
        case AnimatedProperty::LocalScale: return target.SetLocalScale(Vec3(value));
        case AnimatedProperty::LocalRotation:
            // Blending between keys, cubic above all, can leave a quaternion that is not of unit
            // length.
            return target.SetLocalRotation(glm::normalize(Quat(value.w, value.x, value.y, value.z)));
    }
}

// Checked once here, so that stepping can use these indices without further tests. A layer without
// states fails if it has any transition.
void RequireValidIndices(const AnimatorController& controller) {
    const std::size_t parameters = controller.parameters.size();
    for (const AnimatorLayer& layer : controller.layers) {
        const std::size_t states = layer.states.size();
        for (const AnimatorTransition& transition : layer.transitions) {
            const bool valid =
                transition.to < states && (!transition.from || *transition.from < states) &&
                std::ranges::all_of(
                    transition.conditions,
                    [&](const AnimatorCondition& condition) { return condition.parameter < parameters; });
            if (!valid) throw std::invalid_argument("an animator's transition refers to what it does not have");
        }
    }
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view text) const {
    if (name.empty()) return false;
    // Layer "Base" and state "Run" match "Run" and "Base.Run", whose length must be 4 + 1 + 3.
    return text == name || (text.size() == layerName.size() + 1 + name.size() && text.starts_with(layerName) &&
                            text[layerName.size()] == '.' && text.ends_with(name));
}

void ParseField(std::string_view, std::shared_ptr<const AnimatorController>&, ReferenceResolver&) {
    throw std::invalid_argument("an animator controller comes with a model");
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    // Comes before any change, so a rejected controller leaves the present one playing.
    if (value) RequireValidIndices(*value);
    controller = std::move(value);
    values.clear();
    cursors.clear();
    bindings.clear();
    // The next step binds again and takes the values that the targets have then as their rest
    // pose.
    isBound = false;
    if (!controller) return;
    for (const AnimatorParameter& parameter : controller->parameters) values.push_back(DefaultOf(parameter));
    for (const AnimatorLayer& layer : controller->layers) {
        cursors.push_back({layer.states.empty() ? nullptr : &layer.states.front()});
    }
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    if (!controller) return {};
    return controller->parameters;
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
    // Limited to parameters that have a value: a clone holds its controller before `OnCreate` has
    // filled `values`. Of equal names the first one counts.
    const auto parameters = Parameters().first(values.size());
    const auto found = std::ranges::find(parameters, name, &AnimatorParameter::name);
    return found == parameters.end() ? nullptr : &*found;
}

double Animator::Value(std::string_view name) const {
    const AnimatorParameter* parameter = FindParameter(name);
    return parameter ? values[parameter - Parameters().data()] : 0;
}

void Animator::SetValue(std::string_view name, double value) {
    if (const AnimatorParameter* parameter = FindParameter(name)) values[parameter - Parameters().data()] = value;
}

// Only the first match in layer order is moved, so a name found in two layers needs its layer's
// prefix to reach the second. The state restarts even if it is already playing, and the pose is
// written in the next step.
bool Animator::Play(std::string_view stateName, float normalizedTime) {
    for (std::size_t index = 0; index < cursors.size(); ++index) {
        const AnimatorLayer& layer = controller->layers[index];
        for (const AnimatorState& state : layer.states) {
            if (!AnimatorStateInfo{layer.name, state.name}.IsName(stateName)) continue;
            cursors[index] = {&state, std::max(normalizedTime, 0.0f)};
            isPoseStale = true;
            return true;
        }
    }
    return false;
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    // The empty result has no name, so its `IsName` is false for any text.
    if (layer < 0 || layer >= LayerCount() || !cursors[layer].state) return {};
    const Cursor& cursor = cursors[layer];
    return {controller->layers[layer].name, cursor.state->name, static_cast<float>(cursor.normalizedTime)};
}

void Animator::OnCreate() {
    // A clone has been given the controller as a bare field.
    if (cursors.empty() && values.empty()) SetController(controller);
}

void Animator::OnEnable() {
    FrameLoop::On(FramePhase::Animation).Add({this, &Animator::Step});
}

void Animator::OnDisable() {
    FrameLoop::On(FramePhase::Animation).Remove({this, &Animator::Step});
}

void Animator::Step() {
    if (!isBound) Bind();
    for (std::size_t layer = 0; layer < cursors.size(); ++layer) {
        if (!cursors[layer].state) continue;
        // Time moves before the transitions are tested, so an exit time reached in this frame
        // counts in this frame.
        Advance(cursors[layer], FrameTime::Delta());
        TakeTransition(controller->layers[layer], cursors[layer]);
    }
    // Done after the last layer, since one binding may depend on several of them.
    if (std::exchange(isPoseStale, false)) ApplyPose();
}

void Animator::Advance(Cursor& cursor, Seconds elapsed) {
    // Tested before time moves: a clip that doesn't loop and goes from 0.95 to 1.05 is still posed
    // once more, at its end, and then rests.
    if (cursor.state->clip && (cursor.state->loop || cursor.normalizedTime < 1)) isPoseStale = true;
    // Half a second of a two second clip adds 0.25. The sum isn't wrapped, so an exit time of 2.5
    // means two and a half rounds.
    cursor.normalizedTime += elapsed / DurationOf(*cursor.state);
}

void Animator::TakeTransition(const AnimatorLayer& layer, Cursor& cursor) {
    const auto current = static_cast<std::size_t>(cursor.state - layer.states.data());
    // The first open transition in the list wins, and at most one is taken per step.
    for (const AnimatorTransition& transition : layer.transitions) {
        if (!IsOpen(transition, current, cursor.normalizedTime)) continue;
        for (const AnimatorCondition& condition : transition.conditions) {
            if (controller->parameters[condition.parameter].type == AnimatorParameterType::Trigger) {
                // Only the transition that is taken uses up its triggers. Later layers in the same
                // step already see them as reset.
                values[condition.parameter] = 0;
            }
        }
        cursor = {&layer.states[transition.to]};
        isPoseStale = true;
        return;
    }
}

bool Animator::IsOpen(const AnimatorTransition& transition, std::size_t current, double normalizedTime) const {
    // Without `from` the transition starts from any state but its own target, which it would
    // otherwise restart again and again.
    if (transition.from ? transition.from != current : transition.to == current) return false;
    if (transition.exitTime && normalizedTime < *transition.exitTime) return false;
    // True for an empty list, so a transition with neither conditions nor exit time opens at once.
    return std::ranges::all_of(transition.conditions, [this](const auto& condition) { return Holds(condition); });
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const double value = values[condition.parameter];
    switch (condition.comparison) {
        case AnimatorComparison::Equals: return value == condition.value;
        case AnimatorComparison::NotEqual: return value != condition.value;
        case AnimatorComparison::Greater: return value > condition.value;
        case AnimatorComparison::Less: return value < condition.value;
    }
    return false;
}

void Animator::Bind() {
    isBound = true;
    isPoseStale = true;
    for (std::size_t layer = 0; layer < cursors.size(); ++layer) {
        // Goes through all states, not just the current one, so that each rest value is read
        // before a clip has changed it.
        for (const AnimatorState& state : controller->layers[layer].states) {
            if (!state.clip) continue;
            for (const AnimationTrack& track : state.clip->tracks) BindTrack({layer, &state, &track});
        }
    }
}

void Animator::BindTrack(const Binding::Driver& driver) {
    const AnimationTrack& track = *driver.track;
    const Ref<Transform> target = TargetOf(track, GetTransform());
    // `Sample` needs at least one key, so empty tracks must not become drivers.
    if (!target || track.keys.empty()) return;
    auto binding = std::ranges::find_if(
        bindings, [&](const Binding& known) { return known.target == target && known.property == track.property; });
    if (binding == bindings.end()) {
        const Vec4 rest = ReadProperty(*target, track.property);
        // Starting with `shown` equal to the rest value means that a property which nothing drives
        // yet is not written.
        binding = bindings.insert(binding, {target, track.property, rest, rest, {}});
    }
    binding->drivers.push_back(driver);
}

void Animator::ApplyPose() {
    for (Binding& binding : bindings) {
        // What no current state drives goes back to its rest value.
        Vec4 value = binding.rest;
        bool isDriven = false;
        for (const auto& [layer, state, track] : binding.drivers) {
            // Drivers were added in layer order, so where two layers drive one property the later
            // layer's value replaces the earlier one.
            if (cursors[layer].state != state) continue;
            const double time = cursors[layer].normalizedTime;
            // At 2.25 a looping clip of 4 s is sampled at 0.25 × 4 = 1 s, while one that doesn't
            // loop stays at its last key.
            const double fraction = state->loop ? std::fmod(time, 1.0) : std::min(time, 1.0);
            value = track->Sample(static_cast<float>(fraction * state->clip->Length()));
            isDriven = true;
        }
        // Someone else may have moved the target since it was last shown.
        if ((!isDriven && value == binding.shown) || !binding.target) continue;
        // Reached by driven values even when unchanged. An undriven one is written once, on its
        // return to rest, and then left to others; a target that is gone is passed over.
        binding.shown = value;
        WriteProperty(*binding.target, binding.property, value);
    }
}

}  // namespace Kiln
