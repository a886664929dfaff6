#pragma once

#include "framework/Framework.h"
#include "platform/engine/animation/Animator.h"

/// Each of these accepts an empty or dead animator. Main thread only.
namespace KavriFramework::AnimatorExtension {

using FinishEvent = Delegate<void(const std::string& stateName)>;

/// Calls back once the state has played to its end or the animator is gone: at once, or from a timer. A later request
/// for the same state on an object of the same name replaces this one.
void AddFinishEvent(const Ref<Animator>& animator, const std::string& stateName, const FinishEvent& finishEvent);
/// One poll of `AddFinishEvent`, whose timer is named `timerKey`.
void CallFinishEvent(const Ref<Animator>& animator, const std::string& stateName, const FinishEvent& finishEvent,
                     const std::string& timerKey);

/// Whether the first layer that is in that state has reached its end.
bool IsPlayFinish(const Ref<Animator>& animator, std::string_view stateName);
bool IsPlayOneFinish(const Ref<Animator>& animator, const std::vector<std::string>& stateNames);

/// The controller's clips in its order; one that is used twice is listed twice.
std::vector<std::string> GetAllAnimateName(const Ref<Animator>& animator);
/// In seconds; -1 for an unknown clip.
float GetAnimateLength(const Ref<Animator>& animator, std::string_view clipName);

/// Triggers are left alone.
void SetAnimatorAllParameterToDefaultValue(const Ref<Animator>& animator);
/// Whatever the parameter's type.
void SetAnimatorParameterToDefaultValue(const Ref<Animator>& animator, std::string_view parameterName,
                                        AnimatorParameterType parameterType = {});
void SetParameterToDefaulValue(const Ref<Animator>& animator, const AnimatorParameter& parameter);

}  // namespace KavriFramework::AnimatorExtension
