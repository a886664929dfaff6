/*
 * Plays tooth, shut and open animations and tells the host when they start and finish. A request
 * is read, its type is chosen by name, and one of the `Play` methods sets the animator's
 * parameters and hangs on the finish event. Teeth have a boolean parameter each, while shutting
 * and opening share the integer `shut_state`. A shut played for a host that waits for its end
 * opens again after `kReopenDelay`, through a named timer.
 */
#include <nlohmann/json.hpp>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/JsonExtension.h"
#include "framework/scheduling/TimerManager.h"
#include "games/orvik/ActionData.h"
#include "games/orvik/OrvikClick.h"

namespace Orvik {
namespace {

constexpr const char* kReopenTimer = "DelayPlayOpenMouthAnimate";
constexpr Seconds kReopenDelay = 2;

std::string ShutStateParameter() {
    return EnumName(EAnimatorParameter::shut_state);
}

std::optional<PlayAnimatorJson> ReadRequest(const std::string& json, const std::string& callbackId) {
    auto request = MethodExtension::ToObject<std::optional<PlayAnimatorJson>>(json);
    // The id travels beside the JSON, so it is added after parsing. JSON null gives an empty
    // request, which has nowhere to keep it.
    if (request) request->callbackId = callbackId;
    return request;
}

void SendStarted(const PlayAnimatorJson& request) {
    if (request.callbackId.empty()) return;
    OrvikClick::CallJava(ECallJavaType::onAnimatorStarted, {{"modelAnimatorName", request.animatorName}},
                         request.callbackId);
}

/// Empty without a callback id.
OrvikClick::FinishEvent FinishedSender(const PlayAnimatorJson& request) {
    if (request.callbackId.empty()) return nullptr;
    // The request is captured by value because the event fires long after the caller's copy is
    // gone.
    return [request](const std::string&) {
        OrvikClick::CallJava(
            ECallJavaType::onAnimatorFinished,
            {{"modelAnimatorName", request.animatorName}, {"willKeepLastFrame", request.keepLastFrame}},
            request.callbackId);
    };
}

}  // namespace

EAnimateType OrvikClick::GetAnimateTypeByName(std::string_view name) {
    if (name == kOpenStateName) return EAnimateType::Open;
    // Anything unknown counts as a tooth, an empty name too. `clearAnimators` relies on that when
    // no next animation is given.
    return name == kShutStateName ? EAnimateType::Shut : EAnimateType::Teeth;
}

std::string OrvikClick::GetTeethAnimateName(bool isUp, int num) {
    // The number is padded to three digits: 7 in the lower jaw gives "lower_teeth_007".
    return fmt::format("{}_teeth_{:03}", isUp ? "upper" : "lower", num);
}

void OrvikClick::GetTeethValueByAnimateName(std::string_view teethName, bool& isUp, int& num) {
    const std::size_t dot = teethName.rfind('.');
    const auto number = dot == std::string_view::npos ? std::nullopt : Strings::ParseInt(teethName.substr(dot + 1));
    if (!number)
        throw std::invalid_argument(fmt::format("\"{}\" does not end in a tooth number", Strings::Excerpt(teethName)));
    // The outputs are written only after the number was read, so a throw leaves them as they were.
    // "upper_teeth.12" gives true and 12; a name that does not begin with "upper" counts as lower.
    isUp = teethName.starts_with("upper");
    num = *number;
}

std::string OrvikClick::ParameterOfElement(std::string_view elementName) {
    bool isUp = false;
    int num = 0;
    GetTeethValueByAnimateName(elementName, isUp, num);
    return GetTeethAnimateName(isUp, num);
}

int OrvikClick::GetShutState() const {
    // A model without an animator always reads as at rest, so the delayed reopening does nothing
    // for it.
    return animator ? animator->GetInteger(ShutStateParameter()) : kAtRest;
}

void OrvikClick::SetShutState(ShutState state) {
    if (animator) animator->SetInteger(ShutStateParameter(), state);
}

void OrvikClick::PlayState(const std::string& name, bool isFinish) {
    // The position goes from 0, the start of the state, to 1, its end.
    if (animator) animator->Play(name, isFinish ? 1 : 0);
}

void OrvikClick::playAnimator(const std::string& json, const std::string& callbackId) {
    if (ActionData::IsMissing("playAnimator", json)) return;
    playAnimator(json, ReadRequest(json, callbackId), false);
}

void OrvikClick::setAnimatorToLastFrame(const std::string& json, const std::string& callbackId) {
    if (ActionData::IsMissing("setAnimatorToLastFrame", json)) return;
    std::optional<PlayAnimatorJson> request = ReadRequest(json, callbackId);
    // The request is changed below and so must exist, whereas `playAnimator` leaves a null one to
    // the overload, which logs it.
    if (!request) throw JsonError("the animation is null");
    request->keepLastFrame = true;
    playAnimator(json, request, true);
}

void OrvikClick::playAnimator(const std::string& json, const std::optional<PlayAnimatorJson>& playAnimatorJson,
                              bool isFinish) {
    DebugManager::Log("playAnimator() json:" + Strings::Excerpt(json));
    if (!playAnimatorJson || playAnimatorJson->animatorName.empty()) {
        return DebugManager::LogError("playAnimator() playAnimatorJson.animatorName is null or empty:" +
                                      Strings::Excerpt(json));
    }
    const PlayAnimatorJson& request = *playAnimatorJson;
    const FinishEvent finished = FinishedSender(request);
    const EAnimateType type = GetAnimateTypeByName(request.animatorName);
    if (type == EAnimateType::Teeth) {
        bool isUp = false;
        int num = 0;
        // The name is parsed before `SendStarted`, so a malformed one throws without the host
        // hearing of a start.
        GetTeethValueByAnimateName(request.animatorName, isUp, num);
        SendStarted(request);
        return PlayTeethAnimate(isUp, num, isFinish, finished);
    }

    Report(Strings::Excerpt(json));
    SendStarted(request);
    if (type == EAnimateType::Open) return PlayOpenMouthAnimate(isFinish, finished);
    // The host hears of the finish first; only then does the wait for reopening begin.
    const auto finishAndReopen = [this, finished](const std::string& state) {
        finished(state);
        ReopenLater();
    };
    // Without a callback id there is no finish event and hence no reopening: the mouth stays shut
    // until something else opens or resets it.
    PlayShutMouthAnimate(isFinish, finished ? FinishEvent(this, finishAndReopen) : nullptr);
}

void OrvikClick::PlayTeethAnimate(bool isUp, int num, bool isFinish, const FinishEvent& finishEvent) {
    const std::string name = GetTeethAnimateName(isUp, num);
    // Parameter and state share one name. The parameter stays set after the animation, until
    // `removeAnimator` or a reset clears it.
    if (animator) animator->SetBool(name, true);
    PlayState(name, isFinish);
    if (finishEvent) AnimatorExtension::AddFinishEvent(animator, name, finishEvent);
    DebugManager::Log("PlayTeethAnimate() " + name);
}

void OrvikClick::PlayShutMouthAnimate(bool isFinish, const FinishEvent& finishEvent) {
    const std::string line = "PlayShutMouthAnimate() isFinish:" + ToLogText(isFinish);
    Report(line);
    DebugManager::Log(line);
    ShowUpperTeeth(true);
    SetShutState(kShut);
    // Normally the changed parameter alone moves the animator; only a jump to the end names the
    // state.
    if (isFinish) PlayState(kShutStateName, true);
    if (finishEvent) AnimatorExtension::AddFinishEvent(animator, kShutStateName, finishEvent);
}

void OrvikClick::PlayOpenMouthAnimate(bool isFinish, const FinishEvent& finishEvent) {
    DebugManager::Log("PlayOpenMouthAnimate() isFinish:" + ToLogText(isFinish));
    Report("PlayOpenMouthAnimate()  isFinish:" + ToLogText(isFinish));
    // An opening that starts now makes a waiting one pointless, and it would otherwise play a
    // second time.
    TimerManager::UnRegister(kReopenTimer);
    ShowUpperTeeth(true);
    SetShutState(kReopened);
    if (isFinish) PlayState(kOpenStateName, true);
    const auto finishAndShowTeeth = [this, finishEvent](const std::string& state) {
        finishEvent(state);
        ShowUpperTeeth(false);
    };
    AnimatorExtension::AddFinishEvent(animator, kOpenStateName, {this, finishAndShowTeeth});
}

void OrvikClick::ReopenLater() {
    TimerManager::Register(kReopenTimer, kReopenDelay, {this, &OrvikClick::DelayPlayOpenMouthAnimate}, true);
}

void OrvikClick::DelayPlayOpenMouthAnimate() {
    DebugManager::Log("DelayPlayOpenMouthAnimate()");
    // The state may have changed during the delay, by a reset for example, so only a mouth that is
    // still shut is opened.
    if (GetShutState() == kShut) PlayOpenMouthAnimate(false, nullptr);
}

void OrvikClick::clearAnimators(const std::string& resetStr, const std::string& nextAnim) {
    if (!ToBool(resetStr, true)) return;
    // The state is read before `Init`, which resets the parameter.
    const int state = GetShutState();
    Snapshot snapshot = state == kAtRest ? GetAllTeethActiveDic() : Snapshot();
    Init(state != kShut);
    // The snapshot goes in after `Init`, since a reset ends the life of the previous one.
    teethRendererToIsActiveDic = std::move(snapshot);

    const EAnimateType next = GetAnimateTypeByName(nextAnim);
    // The model is left where the next animation begins: shut for an opening, at rest for a
    // shutting. A tooth or an empty name needs neither.
    if (next == EAnimateType::Open) PlayShutMouthAnimate(true, nullptr);
    if (next == EAnimateType::Shut) SetShutState(kAtRest);
}

void OrvikClick::removeAnimator(const std::string& animateName) {
    if (animateName.empty()) return DebugManager::LogError("removeAnimator() animateName is null or empty");
    const bool isTooth = GetAnimateTypeByName(animateName) == EAnimateType::Teeth;
    AnimatorExtension::SetAnimatorParameterToDefaultValue(
        animator, isTooth ? ParameterOfElement(animateName) : ShutStateParameter());
}

void OrvikClick::PlayTeethAnimateFinish(const std::string& name) {
    DebugManager::Log("PlayTeethAnimateFinish() " + name);
    SetTeethColor(GetTeethByAnimalName(name), ETeethColor::Origin);
}

void OrvikClick::PlayShutAnimateFinish(const std::string& /*name*/) {
    DebugManager::Log("OnShutAnimateFinish()");
    // Opening follows at once here, without the timer that a host's request goes through.
    PlayOpenMouthAnimate(false, {this, &OrvikClick::PlayOpenAnimateFinish});
}

void OrvikClick::PlayOpenAnimateFinish(const std::string& /*name*/) {
    DebugManager::Log("OnOpenAnimateFinish()");
}

}  // namespace Orvik
