/*
 * Plays a shared, read-only list of timed steps on an owner component, and foretells in Foresee
 * what such plays will write. Play registers Step with the frame loop; Step moves the time on
 * through RunTo, which shows the tweens and fires the steps that are due, and Complete ends the
 * run. Steps call out to code that may stop or restart the transition, so Play and Stop raise the
 * run number, and the methods check it with IsStill before going on. Foresee mirrors the order in
 * which frames act, so a change to one needs the same change in the other.
 */
#include "platform/toolkit/UiTransition.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

#include "platform/base/Clock.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/toolkit/UiDescription.h"
#include "platform/toolkit/UiPackage.h"
#include "platform/toolkit/UiRoot.h"

namespace Kiln {
namespace {

/// The starts of transitions so far, which give each its place in the frames.
PerModule<std::uint64_t> starts;

/// A time in steps of the tolerance, so that times that the frames take for one compare equal.
long long TickOf(Seconds in) {
    return std::llround(in / kTimeRounding);
}

/// Beyond 0 and 1, where an ease overshoots, the first and last stretch go on straight.
Vec4 ValueAt(const UiStep& step, Vec4 start, float fraction) {
    const int stretches = static_cast<int>(step.laterKeys.size());
    // With two later keys, a fraction of 0.75 gives place 1.5: halfway from the first later key to
    // the second. An overshoot to 1.2 gives 2.4, which stays in the last stretch and mixes by 1.4.
    const float place = fraction * static_cast<float>(stretches);
    const auto stretch = static_cast<size_t>(std::clamp(static_cast<int>(place), 0, stretches - 1));
    const Vec4 from = stretch == 0 ? start : step.laterKeys[stretch - 1];
    return glm::mix(from, step.laterKeys[stretch], place - static_cast<float>(stretch));
}

}  // namespace

UiTransition::UiTransition(UiComponent& owner, std::shared_ptr<const UiTransitionNode> given)
    : owner(owner), node(std::move(given)) {
    // States match the node's steps by index. Targets are looked up once, here, and an empty
    // target means the owner itself.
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

// Plays the steps still to come in order of time on a queue, without running anything. A `<play>` gives its transition
// a new run, which drops what the run it gives up had still to write.
void UiTransition::Foresee(std::span<const Ref<UiTransition>> transitions, Heed heed) {
    struct Due {
        Seconds in;           ///< From now.
        long long tick;       ///< The same, in steps of the tolerance.
        std::uint64_t place;  ///< At one time, the frames run one transition's steps after another's.
        int rank;             ///< Within a transition's steps at one time, tweens end before other steps fire.
        size_t order;
        size_t within;  ///< After a `<play>` at `order`, the values that the played transition writes as it starts.
        const UiTransition* transition;
        unsigned run;
        size_t step;

        // The smallest key is handled first, and order settles ties in favour of what was
        // scheduled earlier.
        auto Key() const { return std::tie(tick, place, rank, order, within); }
    };
    /// A transition as the frames will find it.
    struct Run {
        // Queue entries carry the number they were scheduled under; raising it here makes the
        // older ones stale without searching the queue.
        unsigned number = 0;
        std::uint64_t place = 0;
        long long endTick = 0;
    };
    // The standard heap functions keep the greatest element on top, so comparing by "greater"
    // brings out the earliest entry.
    const auto later = [](const Due& a, const Due& b) { return a.Key() > b.Key(); };
    std::vector<Due> queue;
    std::map<const UiTransition*, Run> runs;
    // A copy, so that foretelling starts leaves the real counter alone.
    std::uint64_t nextPlace = *starts;
    size_t order = 0;

    // `from` is how long from now the run began or begins; a fresh one begins inside the step `starter`.
    const auto schedule = [&](const UiTransition& transition, Seconds from, const Due* starter) {
        // A loop never comes to rest, so it contributes no values.
        if (transition.node->loop) return;
        const Run& run = runs[&transition];
        for (size_t i = 0; i < transition.states.size(); ++i) {
            const UiStep& step = transition.node->steps[i];
            const bool tween = step.kind == UiStep::Kind::Tween;
            // The done flags count only once the run has begun. During a delay they are left over
            // from the run before, and Begin will reset them.
            if (!starter && transition.begun && transition.states[i].done) continue;
            if ((tween && step.laterKeys.empty()) || step.kind == UiStep::Kind::Label ||
                step.kind == UiStep::Kind::Sound)
                continue;
            // A tween counts at its end, where its last value is written. For a run that began 0.5
            // seconds ago, a tween at 0.2 lasting 0.4 is due in 0.1; what is overdue is due now.
            const Seconds in = std::max(from + step.at + (tween ? step.duration : 0), 0.0);
            Due due{in, TickOf(in), run.place, tween ? 0 : 1, order++, 0, &transition, run.number, i};
            // Begin fires these settings inside the Play step itself, before the starter's later
            // neighbours. They therefore take its place and order, and i + 1 puts them after the
            // Play, whose own value is 0, in the order of their steps.
            if (starter && step.kind == UiStep::Kind::Set && step.at <= 0) {
                due.place = starter->place;
                due.order = starter->order;
                due.within = i + 1;
            }
            queue.push_back(due);
            std::ranges::push_heap(queue, later);
        }
    };
    for (const Ref<UiTransition>& transition : transitions) {
        if (!transition || !transition->playing) continue;
        const long long endTick =
            transition->node->loop ? LLONG_MAX : TickOf(transition->node->duration - transition->time);
        // A transition listed twice is scheduled once, because the second insertion fails.
        if (runs.try_emplace(transition.Get(), Run{0, transition->startOrder, endTick}).second)
            schedule(*transition, -transition->time, nullptr);
    }

    int plays = 0;
    while (!queue.empty()) {
        std::ranges::pop_heap(queue, later);
        const Due due = queue.back();
        queue.pop_back();
        if (runs[due.transition].number != due.run) continue;
        const UiStep& step = due.transition->node->steps[due.step];
        const Ref<UiObject>& target = due.transition->states[due.step].target;
        if (!target) continue;
        switch (step.kind) {
            case UiStep::Kind::Tween: heed(*target, *step.attribute, {.numbers = step.laterKeys.back()}); break;
            case UiStep::Kind::Set:
                for (const UiSetting& setting : step.settings) heed(*target, *setting.attribute, setting.value);
                break;
            case UiStep::Kind::Play: {
                const Ref<UiComponent> other = target.As<UiComponent>();
                const Ref<UiTransition> played = other ? other->FindTransition(step.name) : nullptr;
                // Transitions that play each other would keep filling the queue for ever; the
                // limit ends that.
                if (!played || ++plays > kMostForeseenPlays) break;
                const auto [found, isNew] = runs.try_emplace(played.Get());
                Run& run = found->second;
                // One that has ended by then, or ended earlier in the same frame, starts again last.
                const bool stillPlaying =
                    !isNew && (run.endTick > due.tick || (run.endTick == due.tick && run.place > due.place));
                if (!stillPlaying) run.place = ++nextPlace;
                // Raised even for a transition still playing, as Play starts it over and its
                // pending steps must not count.
                ++run.number;
                run.endTick = played->node->loop ? LLONG_MAX : TickOf(due.in + played->node->duration);
                schedule(*played, due.in, &due);
                break;
            }
            default: break;
        }
    }
}

bool UiTransition::HasLabel(std::string_view label) const {
    return std::ranges::any_of(
        node->steps, [&](const UiStep& step) { return step.kind == UiStep::Kind::Label && step.name == label; });
}

void UiTransition::SetHook(std::string_view label, Action hook) {
    if (!HasLabel(label)) return owner.ReportMissing("label", Name() + ":" + std::string(label));
    hooks[std::string(label)] = std::move(hook);
}

// Hiding the owner stops the transition without calling its completion, and showing it again plays
// from the beginning.
void UiTransition::OwnerShownChanged() {
    if (!node->autoPlay) return;
    if (owner.IsShown())
        Play();
    else
        Stop();
}

void UiTransition::Play(Action onComplete, Seconds delay) {
    // Restarting while playing keeps the earlier place among the transitions, which Foresee relies
    // on.
    if (!playing) startOrder = ++*starts;
    ++run;
    completion = std::move(onComplete);
    // A delay is negative time: Step counts it up, and the steps begin once it reaches 0.
    time = -std::max(delay, 0.0);
    playing = true;
    paused = false;
    begun = false;
    FrameLoop::On(FramePhase::Animation).Add({this, &UiTransition::Step});
    // Without a delay the starting values are written at once and not a frame later.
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
    // A run still in its delay has not written its starting values yet, so it begins first. The
    // silent RunTo then applies settings and tweens but skips labels, sounds and plays.
    if (!begun) Begin();
    if (!IsStill(thisRun) || !RunTo(node->duration, true)) return;
    if (!callCompletion) completion = nullptr;
    Complete();
}

void UiTransition::Complete() {
    // Copied because Stop clears it. Calling it after Stop lets it play this transition again
    // without that new run being stopped.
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
        // A leading step shows its first key from the start of the run, even while its own time is
        // still to come.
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
    if (!IsStill(thisRun) || !RunTo(goal, false) || goal < node->duration - kTimeRounding) return;
    if (!node->loop) return Complete();

    Begin();
    // The overrun is carried into the next round, so loops keep time: with a duration of 2, a goal
    // of 2.1 continues at 0.1.
    if (IsStill(thisRun)) RunTo(std::fmod(std::max(goal - node->duration, 0.0), node->duration), false);
}

bool UiTransition::RunTo(Seconds goal, bool silently) {
    const unsigned thisRun = run;
    // The loop ends at the first step later than the goal, so the node's steps have to be sorted
    // by their start.
    for (size_t i = 0; i < states.size() && node->steps[i].at <= goal + kTimeRounding; ++i) {
        const UiStep& step = node->steps[i];
        if (step.kind == UiStep::Kind::Tween || states[i].done) continue;
        if (silently && step.kind != UiStep::Kind::Set) continue;

        // Tweens are brought to the step's own time first, so a hook sees the values of that
        // moment even when the frame reaches further.
        ShowValues(step.at);
        if (IsStill(thisRun)) Fire(step, states[i]);
        // After a pause the time stays at this step, and the done flag keeps it from firing twice
        // when the run goes on.
        if (!IsStill(thisRun) || (paused && !silently)) return false;
    }
    ShowValues(goal);
    return IsStill(thisRun);
}

void UiTransition::ShowValues(Seconds at) {
    time = at;
    for (size_t i = 0; i < states.size() && node->steps[i].at <= at + kTimeRounding; ++i) {
        if (node->steps[i].kind == UiStep::Kind::Tween) ShowTween(node->steps[i], states[i], at);
    }
}

void UiTransition::ShowTween(const UiStep& step, StepState& state, Seconds at) {
    if (state.done || !state.target) return;
    // Without a first key the tween starts from what the target shows when it is first reached,
    // and keeps that start for the rest of the run.
    if (!state.start) state.start = step.firstKey ? *step.firstKey : step.attribute->get(*state.target);
    // Settled before the fraction, so the last write lands exactly on the final key, and a tween
    // of no length is done at once without dividing by its duration.
    state.done = at >= step.at + step.duration - kTimeRounding;
    const float fraction = state.done ? 1 : Eased(step.ease, static_cast<float>((at - step.at) / step.duration));
    step.attribute->set(*state.target, {ValueAt(step, *state.start, fraction)});
}

void UiTransition::Fire(const UiStep& step, StepState& state) {
    // Marked before acting, because the action may restart this transition: Begin then clears the
    // flags, and marking afterwards would make the new run skip this step.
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
