/*
 * Watches animations for their end and reads or resets what an animator holds. A wait for the end
 * is a repeating timer that polls the animator's layers until the state has played through, then
 * removes itself and calls the event. The other functions are direct queries and resets, and they
 * accept an empty animator reference.
 */
#include "framework/extensions/AnimatorExtension.h"

#include <algorithm>

#include "framework/scheduling/TimerManager.h"

namespace KavriFramework::AnimatorExtension {
namespace {

// In seconds, so a wait checks about 25 times a second and may notice the end up to one period
// late.
constexpr Seconds kPollPeriod = 0.04;

std::vector<std::shared_ptr<const AnimationClip>> ClipsOf(const Ref<Animator>& animator) {
    if (!animator || !animator->Controller()) return {};
    return animator->Controller()->Clips();
}

std::span<const AnimatorParameter> ParametersOf(const Ref<Animator>& animator) {
    return animator ? animator->Parameters() : std::span<const AnimatorParameter>();
}

}  // namespace

void AddFinishEvent(const Ref<Animator>& animator, const std::string& stateName, const FinishEvent& finishEvent) {
    // With no animator, or with the state already finished, the event runs inside this call and no
    // timer is made.
    if (!animator || IsPlayFinish(animator, stateName)) return finishEvent(stateName);
    const std::string key = animator->Name() + stateName;
    // The key joins the two names, "Door" and "Open" giving "DoorOpen". An earlier wait under the
    // same key is dropped, and its event is not called by it.
    TimerManager::UnRegister(key);
    // Captures by value, because the arguments are references that may be gone when the timer
    // fires.
    TimerManager::Register(key, kPollPeriod, [=] { CallFinishEvent(animator, stateName, finishEvent, key); });
}

void CallFinishEvent(const Ref<Animator>& animator, const std::string& stateName, const FinishEvent& finishEvent,
                     const std::string& timerKey) {
    // An empty reference does not return here: it ends the wait and calls the event, as in
    // `AddFinishEvent`.
    if (animator && !IsPlayFinish(animator, stateName)) return;
    TimerManager::UnRegister(timerKey);
    finishEvent(stateName);
}

bool IsPlayFinish(const Ref<Animator>& animator, std::string_view stateName) {
    for (int layer = 0; animator && layer < animator->LayerCount(); ++layer) {
        const AnimatorStateInfo state = animator->CurrentState(layer);
        // The first layer that is in this state decides, and later layers are not asked. A
        // normalized time of 1 is one full pass, so 0.5 is halfway. If no layer is in the state
        // the answer is false, so a wait for a state that is not entered keeps polling.
        if (state.IsName(stateName)) return state.normalizedTime >= 1;
    }
    return false;
}

bool IsPlayOneFinish(const Ref<Animator>& animator, const std::vector<std::string>& stateNames) {
    return std::ranges::any_of(stateNames, [&](const std::string& name) { return IsPlayFinish(animator, name); });
}

std::vector<std::string> GetAllAnimateName(const Ref<Animator>& animator) {
    std::vector<std::string> names;
    for (const auto& clip : ClipsOf(animator)) names.push_back(clip->name);
    return names;
}

float GetAnimateLength(const Ref<Animator>& animator, std::string_view clipName) {
    for (const auto& clip : ClipsOf(animator))
        if (clip->name == clipName) return clip->Length();
    // No clip has a negative length, so -1 tells a missing clip from an empty one.
    return -1;
}

void SetAnimatorAllParameterToDefaultValue(const Ref<Animator>& animator) {
    for (const AnimatorParameter& parameter : ParametersOf(animator)) SetParameterToDefaulValue(animator, parameter);
}

void SetAnimatorParameterToDefaultValue(const Ref<Animator>& animator, std::string_view parameterName,
                                        AnimatorParameterType /*parameterType*/) {
    // The name alone selects the parameter; the type passed in is ignored, and an unknown name
    // changes nothing.
    for (const AnimatorParameter& parameter : ParametersOf(animator))
        if (parameter.name == parameterName) SetParameterToDefaulValue(animator, parameter);
}

void SetParameterToDefaulValue(const Ref<Animator>& animator, const AnimatorParameter& parameter) {
    if (!animator) return;
    switch (parameter.type) {
        case AnimatorParameterType::Float: return animator->SetFloat(parameter.name, parameter.defaultFloat);
        case AnimatorParameterType::Int: return animator->SetInteger(parameter.name, parameter.defaultInt);
        case AnimatorParameterType::Bool: return animator->SetBool(parameter.name, parameter.defaultBool);
        // Triggers have no default to restore here, so one that is set stays set.
        case AnimatorParameterType::Trigger: return;
    }
}

}  // namespace KavriFramework::AnimatorExtension
