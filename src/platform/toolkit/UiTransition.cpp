#include "platform/toolkit/UiTransition.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/toolkit/UiDescription.h"
#include "platform/toolkit/UiPackage.h"
#include "platform/toolkit/UiRoot.h"

namespace Kiln {
namespace {

constexpr Seconds kTimeTolerance = 1e-5;

/// Beyond 0 and 1, where an ease overshoots, the first and last stretch go on straight.
Vec4 ValueAt(const UiStep& step, Vec4 start, float fraction) {
    const int stretches = static_cast<int>(step.laterKeys.size());
    const float place = fraction * static_cast<float>(stretches);
    const auto stretch = static_cast<size_t>(std::clamp(static_cast<int>(place), 0, stretches - 1));
    const Vec4 from = stretch == 0 ? start : step.laterKeys[stretch - 1];
    return glm::mix(from, step.laterKeys[stretch], place - static_cast<float>(stretch));
}

}  // namespace

UiTransition::UiTransition(UiComponent& owner, std::shared_ptr<const UiTransitionNode> given)
    : owner(owner), node(std::move(given)) {
    for (const UiStep& step : node->steps) {
        StepState& state = states.emplace_back();
        state.target = step.target.empty() ? Ref<UiObject>(&owner) : owner.FindChild(step.target);
        if (step.kind == UiStep::Kind::Sound) state.sound = UiPackage::Sound(step.name);
    }
}

const std::string& UiTransition::Name() const {
    return node->name;
}

Seconds UiTransition::TotalDuration() const {
    return node->duration;
}

std::vector<UiTransition::EndValue> UiTransition::EndValues() const {
    std::vector<EndValue> ends;
    if (!playing || node->loop) return ends;
    for (size_t i = 0; i < states.size(); ++i) {
        const UiStep& step = node->steps[i];
        const Ref<UiObject>& target = states[i].target;
        if (step.kind != UiStep::Kind::Tween || !target || step.laterKeys.empty() || (begun && states[i].done))
            continue;
        // Of two tweens of one attribute, the one that ends later has the last word; a tie goes to the later one.
        const Seconds endsIn = std::max(step.at + step.duration - time, 0.0);
        const auto same = std::ranges::find_if(
            ends, [&](const EndValue& end) { return end.target == target && end.attribute == step.attribute; });
        if (same != ends.end() && same->endsIn > endsIn + kTimeTolerance) continue;
        if (same != ends.end()) ends.erase(same);
        ends.push_back({target, step.attribute, step.laterKeys.back(), endsIn});
    }
    return ends;
}

bool UiTransition::HasLabel(std::string_view label) const {
    return std::ranges::any_of(
        node->steps, [&](const UiStep& step) { return step.kind == UiStep::Kind::Label && step.name == label; });
}

void UiTransition::SetHook(std::string_view label, Action hook) {
    if (!HasLabel(label)) return owner.ReportMissing("label", Name() + ":" + std::string(label));
    hooks[std::string(label)] = std::move(hook);
}

void UiTransition::OwnerShownChanged() {
    if (!node->autoPlay) return;
    if (owner.IsShown())
        Play();
    else
        Stop();
}

void UiTransition::Play(Action onComplete, Seconds delay) {
    ++run;
    completion = std::move(onComplete);
    time = -std::max(delay, 0.0);
    playing = true;
    paused = false;
    begun = false;
    FrameLoop::On(FramePhase::Animation).Add({this, &UiTransition::Step});
    if (delay <= 0) Begin();
}

void UiTransition::Stop() {
    ++run;
    playing = false;
    completion = nullptr;
    FrameLoop::On(FramePhase::Animation).Remove({this, &UiTransition::Step});
}

void UiTransition::JumpToEnd(bool callCompletion) {
    if (!playing) return;
    const unsigned thisRun = run;
    if (!begun) Begin();
    if (!IsStill(thisRun) || !RunTo(node->duration, true)) return;
    if (!callCompletion) completion = nullptr;
    Complete();
}

void UiTransition::Complete() {
    const Action done = completion;
    Stop();
    Guard("UiTransition completion", [&] { done(); });
}

void UiTransition::Begin() {
    begun = true;
    const unsigned thisRun = run;
    for (StepState& state : states) {
        state.start.reset();
        state.done = false;
    }
    for (size_t i = 0; i < states.size() && IsStill(thisRun); ++i) {
        const UiStep& step = node->steps[i];
        StepState& state = states[i];
        if (step.leads && step.firstKey && state.target) step.attribute->set(*state.target, {*step.firstKey});
        if (step.kind == UiStep::Kind::Set && step.at <= 0) Fire(step, state);
    }
}

void UiTransition::Step() {
    if (paused) return;
    const unsigned thisRun = run;
    const Seconds goal = time + FrameTime::Delta();
    if (goal < 0) {
        time = goal;
        return;
    }
    if (!begun) Begin();
    if (!IsStill(thisRun) || !RunTo(goal, false) || goal < node->duration - kTimeTolerance) return;
    if (!node->loop) return Complete();

    Begin();
    if (IsStill(thisRun)) RunTo(std::fmod(std::max(goal - node->duration, 0.0), node->duration), false);
}

bool UiTransition::RunTo(Seconds goal, bool silently) {
    const unsigned thisRun = run;
    for (size_t i = 0; i < states.size() && node->steps[i].at <= goal + kTimeTolerance; ++i) {
        const UiStep& step = node->steps[i];
        if (step.kind == UiStep::Kind::Tween || states[i].done) continue;
        if (silently && step.kind != UiStep::Kind::Set) continue;

        ShowValues(step.at);
        if (IsStill(thisRun)) Fire(step, states[i]);
        if (!IsStill(thisRun) || (paused && !silently)) return false;
    }
    ShowValues(goal);
    return IsStill(thisRun);
}

void UiTransition::ShowValues(Seconds at) {
    time = at;
    for (size_t i = 0; i < states.size() && node->steps[i].at <= at + kTimeTolerance; ++i) {
        if (node->steps[i].kind == UiStep::Kind::Tween) ShowTween(node->steps[i], states[i], at);
    }
}

void UiTransition::ShowTween(const UiStep& step, StepState& state, Seconds at) {
    if (state.done || !state.target) return;
    if (!state.start) state.start = step.firstKey ? *step.firstKey : step.attribute->get(*state.target);
    state.done = at >= step.at + step.duration - kTimeTolerance;
    const float fraction = state.done ? 1 : Eased(step.ease, static_cast<float>((at - step.at) / step.duration));
    step.attribute->set(*state.target, {ValueAt(step, *state.start, fraction)});
}

void UiTransition::Fire(const UiStep& step, StepState& state) {
    state.done = true;
    switch (step.kind) {
        case UiStep::Kind::Set:
            for (const UiSetting& setting : step.settings) {
                if (state.target) setting.attribute->set(*state.target, setting.value);
            }
            break;
        case UiStep::Kind::Label:
            if (const auto hook = hooks.find(step.name); hook != hooks.end())
                Guard("UiTransition hook", [&] { hook->second(); });
            break;
        case UiStep::Kind::Sound:
            if (state.sound && owner.IsShown()) UiRoot::Get()->PlaySound(state.sound->Asset().As<AudioClip>());
            break;
        case UiStep::Kind::Play:
            if (const Ref<UiComponent> other = state.target.As<UiComponent>()) other->GetTransition(step.name)->Play();
            break;
        case UiStep::Kind::Tween: break;
    }
}

}  // namespace Kiln
