/*
 * Runs animations frame by frame. A TweenState is either a single tween, which has `apply`, or a
 * sequence, which has `parts`; Tween is a handle that shares it. Once per frame Tweens moves the
 * tweens that stand alone through MoveTo, and a sequence passes its time on to its parts by the
 * same function. Callbacks may rewind or kill a tween in the middle of this, so steps compare
 * `run` before going on. Killed tweens stay listed until the end of a step.
 */
#include "platform/engine/tween/Tween.h"

#include <algorithm>
#include <limits>
#include <ranges>

#include "platform/base/Clock.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"

namespace Kiln {

struct TweenState {
    struct Part {
        // Counted from the start of the sequence's cycle.
        Seconds at;
        std::shared_ptr<TweenState> tween;
    };

    Seconds TotalTime() const {
        // Negative loops never end. A delay of 1 with 3 loops of 2 seconds takes 7.
        return loops < 0 ? std::numeric_limits<Seconds>::infinity() : delay + duration * loops;
    }

    bool TargetsLive() const {
        // Tells a tween made without a target, which lives on, from one whose target is gone.
        if (!target && target != TweenTarget()) return false;
        // One lost target among its parts ends the whole sequence.
        return std::ranges::all_of(parts, [](const Part& part) { return part.tween->TargetsLive(); });
    }

    bool IsActive() const { return !killed && TargetsLive(); }

    void Call(const Action& callback) const {
        // With the target gone no callback runs, onKill included.
        if (callback && TargetsLive()) Guard("Tween callback", [&] { callback(); });
    }

    /// Shows the moment `time` after its start. Any callback may kill or rewind it meanwhile.
    void MoveTo(Seconds time) {
        // Stored even while the delay lasts, as the next step counts on from here.
        elapsed = time;
        if (completed || !IsActive() || time < delay - kTimeRounding) return;

        // The tolerance keeps a rounding error from costing an extra frame.
        const bool atEnd = time >= TotalTime() - kTimeRounding;
        const Seconds running = std::max(time - delay, 0.0);
        // At the end the last cycle is shown at its full duration, not the start of a further one.
        // Otherwise, 5 seconds into loops of 2 give cycle 2 at second 1.
        const int nowCycle = atEnd ? loops - 1 : duration > 0 ? static_cast<int>(running / duration) : 0;
        // Rewind and Kill change `run`; if it differs afterwards, the rest of this step is out of
        // date and is dropped.
        const unsigned thisRun = run;
        if (!Guard("Tween", [&] { Show(nowCycle, atEnd ? duration : running - nowCycle * duration); })) return Kill();
        if (thisRun == run) Call(onUpdate);
        // Active is checked again because onUpdate may have ended the target.
        if (thisRun == run && atEnd && IsActive()) Finish();
    }

    void Show(int nowCycle, Seconds time) {
        // Runs once in the tween's life, so a rewound tween returns to its first starting point.
        if (!std::exchange(started, true) && begin) begin();
        if (apply) {
            // Without a duration the tween jumps to its end.
            const float fraction = duration > 0 ? static_cast<float>(time / duration) : 1;
            const bool backwards = loopKind == LoopKind::Yoyo && nowCycle % 2 == 1;
            // A copy, because the setter may kill this tween, and Release would then clear `apply`
            // while it runs.
            const auto setter = apply;
            return setter(Eased(ease, backwards ? 1 - fraction : fraction), snap);
        }
        const unsigned thisRun = run;
        if (std::exchange(cycle, nowCycle) != nowCycle) {
            // Brings the parts to the end of the old cycle before rewinding them, so those near
            // its end still complete.
            ShowParts(duration, thisRun);
            if (thisRun == run) RewindParts();
        }
        ShowParts(time, thisRun);
    }

    void ShowParts(Seconds time, unsigned thisRun) {
        // An index and a copied part, since a callback may insert into `parts` or drop other
        // handles meanwhile.
        for (size_t i = 0; thisRun == run && i < parts.size(); ++i) {
            const Part part = parts[i];
            // Negative for a part whose turn has not come, which MoveTo leaves unshown.
            part.tween->MoveTo(time - part.at);
        }
    }

    void Finish() {
        completed = true;
        const unsigned thisRun = run;
        // Taken out before the callback: if onComplete kills the tween, Kill finds no waiters to
        // abandon and these are still resumed.
        const std::vector<Resumer> waiting = std::exchange(waiters, {});
        Call(onComplete);
        // A callback that restarted the tween keeps it alive.
        if (thisRun == run && autoKill) Kill();
        for (const Resumer& waiter : waiting) waiter.Resume();
    }

    void RewindParts() {
        // Latest first, so the earliest part has the last word: after moves from 0 to 5 and 5 to
        // 9, the target is set to 5 and then to 0.
        for (const Part& part : std::views::reverse(parts)) part.tween->Rewind();
    }

    void Rewind() {
        if (!IsActive()) return;
        ++run;
        elapsed = 0;
        cycle = 0;
        completed = false;
        RewindParts();
        // A tween that has not started has no starting value to show yet.
        if (started && apply) Guard("Tween", [&] { apply(0, snap); });
    }

    void Kill() {
        // Makes a second call harmless, including one from onKill. It also stops Insert from
        // changing `parts` during the loop below.
        if (std::exchange(killed, true)) return;
        ++run;
        for (const Part& part : parts) part.tween->Kill();
        // Has to come before Release, which clears it.
        Call(onKill);
        Release();
        for (const Resumer& waiter : std::exchange(waiters, {})) waiter.Abandon();
    }

    /// A callback may hold a handle to its own tween.
    void Release() {
        // Clearing them breaks that ring of shared ownership, so the state can be freed.
        onUpdate = onComplete = onKill = nullptr;
        apply = nullptr;
    }

    TweenTarget target;
    std::optional<TweenId> id;
    std::function<void()> begin;
    std::function<void(float, bool)> apply;
    std::vector<Part> parts;  ///< In order of start.
    // Where Join places its part: beside the last one appended.
    Seconds lastAppendedAt = 0;
    // Of one cycle, without the delay.
    Seconds duration = 0;
    Seconds delay = 0;
    // Includes the delay.
    Seconds elapsed = 0;
    int loops = 1;
    // The cycle a sequence showed last; a change tells Show to rewind the parts.
    int cycle = 0;
    unsigned run = 0;  ///< Changes when it is rewound or killed, so that a step in progress notices.
    LoopKind loopKind = LoopKind::Restart;
    Ease ease = kDefaultEase;
    bool snap = false;
    bool autoKill = true;
    // Its sequence moves it, so Tweens passes it over.
    bool inSequence = false;
    bool paused = false;
    bool started = false;
    // At its end, but unlike a killed tween it can be rewound.
    bool completed = false;
    bool killed = false;
    Action onUpdate;
    Action onComplete;
    Action onKill;
    std::vector<Resumer> waiters;
};

namespace {

// Shares ownership of the tweens, so they play on when the caller drops the handle.
class Tweens : public Owner {
public:
    ~Tweens() override {
        for (const auto& tween : all) {
            // Marked directly instead of calling Kill, so no callback runs during destruction;
            // handles still held see an inactive tween.
            tween->killed = true;
            tween->Release();
        }
    }

    void Add(std::shared_ptr<TweenState> tween) {
        // Joins the frame loop with the first tween.
        if (!std::exchange(joinedFrame, true)) FrameLoop::On(FramePhase::Animation).Add({this, &Tweens::Step});
        all.push_back(std::move(tween));
    }

    /// Visits the live tweens that exist now and stand alone; counts those for which `visit` answers true.
    int Count(FunctionRef<bool(TweenState&)> visit) {
        int count = 0;
        // A visit may add tweens, which moves the list's storage; hence indices, and a count fixed
        // beforehand.
        for (size_t i = 0, existing = all.size(); i < existing; ++i) {
            TweenState& tween = *all[i];
            if (!tween.inSequence && tween.IsActive() && visit(tween)) ++count;
        }
        return count;
    }

private:
    void Step() {
        for (size_t i = 0, existing = all.size(); i < existing; ++i) {
            TweenState& tween = *all[i];
            if (tween.inSequence) continue;
            if (!tween.TargetsLive())
                tween.Kill();
            else if (!tween.paused && !tween.completed)
                tween.MoveTo(tween.elapsed + FrameTime::Delta());
        }
        // The one place that removes tweens, so the indices above and in Count stay valid when
        // callbacks kill some.
        std::erase_if(all, [](const auto& tween) { return tween->killed; });
    }

    std::vector<std::shared_ptr<TweenState>> all;
    bool joinedFrame = false;
};

PerModule<Tweens> tweens;

int KillWhere(FunctionRef<bool(const TweenState&)> matches) {
    return tweens->Count([&](TweenState& tween) {
        if (!matches(tween)) return false;
        tween.Kill();
        return true;
    });
}

bool SetPaused(TweenState& tween, bool paused) {
    // True if this changed something, which is what PauseAll and PlayAll count.
    return !tween.completed && std::exchange(tween.paused, paused) != paused;
}

}  // namespace

Tween Tween::Make(const TweenTarget& target, Seconds duration, std::function<void()> begin,
                  std::function<void(float, bool)> apply) {
    auto state = std::make_shared<TweenState>();
    state->target = target;
    // Negative and NaN durations become 0.
    state->duration = duration > 0 ? duration : 0;
    state->begin = std::move(begin);
    state->apply = std::move(apply);
    // Registering is what starts it; no call to Play is needed.
    tweens->Add(state);
    return Tween(std::move(state));
}

Tween Tween::Progress(const TweenTarget& target, Seconds duration, std::function<void(float)> step) {
    return Make(target, duration, nullptr, [step = std::move(step)](float fraction, bool) { step(fraction); });
}

Tween Tween::Path(const TweenTarget& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                  std::vector<Vec3> points, Seconds duration, PathKind kind) {
    // Shared by the two lambdas and empty until the tween begins, since the path needs the
    // position at that moment.
    auto path = std::make_shared<std::optional<TweenPath>>();
    auto begin = [path, kind, get = std::move(get), points = std::move(points)]() mutable {
        const Vec3 start = get();
        // The start is added unless the list already begins there, so the path has at least one
        // point.
        if (points.empty() || points.front() != start) points.insert(points.begin(), start);
        path->emplace(points, kind);
    };
    return Make(target, duration, std::move(begin), [path, set = std::move(set)](float fraction, bool snap) {
        const Vec3 point = (*path)->At(fraction);
        set(snap ? glm::round(point) : point);
    });
}

Tween Tween::Sequence(const TweenTarget& target) {
    // Without `apply`, Show turns to the parts; Insert extends the duration.
    return Make(target, 0, nullptr, nullptr);
}

Tween Tween::Insert(Seconds at, const Tween& tween) const {
    if (!IsActive() || !tween.state) return *this;
    tween.state->inSequence = true;
    // The sequence may need to rewind a finished part for its next loop, which a killed one would
    // not allow.
    tween.state->autoKill = false;
    // Parts with the same start keep the order in which they were inserted.
    state->parts.insert(std::ranges::upper_bound(state->parts, at, {}, &TweenState::Part::at), {at, tween.state});
    // Read once, so set a part's delay and loops before inserting it. An endless part makes the
    // sequence endless.
    state->duration = std::max(state->duration, at + tween.state->TotalTime());
    return *this;
}

Tween Tween::Append(const Tween& tween) const {
    // After Append(A) of 2 seconds, Join(B) starts at 0 with A, and Append(C) starts at 2 if B is
    // no longer than A.
    if (state) state->lastAppendedAt = state->duration;
    return Join(tween);
}

Tween Tween::Join(const Tween& tween) const {
    return Insert(state ? state->lastAppendedAt : 0, tween);
}

Tween Tween::AppendInterval(Seconds interval) const {
    // No part is added; the next Append simply starts later.
    if (state) state->duration += interval;
    return *this;
}

Tween Tween::AppendCallback(Action callback) const {
    // An empty sequence completes as soon as its time comes, which fires the callback, and does so
    // again after a rewind.
    return Append(Sequence().OnComplete(std::move(callback)));
}

Tween Tween::SetEase(Ease ease) const {
    if (state) state->ease = ease;
    return *this;
}

Tween Tween::SetDelay(Seconds delay) const {
    if (state) state->delay = delay;
    return *this;
}

Tween Tween::SetLoops(int count, LoopKind kind) const {
    if (!state) return *this;
    state->loops = count == 0 ? 1 : count;
    state->loopKind = kind;
    return *this;
}

Tween Tween::SetId(TweenId id) const {
    if (state) state->id = std::move(id);
    return *this;
}

Tween Tween::SetSnapping() const {
    if (state) state->snap = true;
    return *this;
}

Tween Tween::SetAutoKill(bool value) const {
    if (state) state->autoKill = value;
    return *this;
}

Tween Tween::OnUpdate(Action callback) const {
    // A killed tween has already released its callbacks; storing a new one could tie it to itself
    // for good.
    if (IsActive()) state->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(Action callback) const {
    if (IsActive()) state->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnKill(Action callback) const {
    if (IsActive()) state->onKill = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    return state && state->IsActive();
}

bool Tween::IsPlaying() const {
    return IsActive() && !state->paused && !state->completed;
}

void Tween::Pause() const {
    if (state) state->paused = true;
}

void Tween::Play() const {
    if (state) state->paused = false;
}

void Tween::Rewind() const {
    if (!state) return;
    state->paused = true;
    state->Rewind();
}

void Tween::Restart() const {
    if (!state) return;
    state->paused = false;
    // Time starts from 0 again, so the delay is repeated.
    state->Rewind();
}

void Tween::Complete() const {
    // An endless tween has no end to go to.
    if (IsActive() && state->loops > 0) state->MoveTo(state->TotalTime());
}

void Tween::Kill() const {
    if (state) state->Kill();
}

int Tween::KillByTarget(const TweenTarget& target) {
    // No target would otherwise match the tweens made without one. Parts of a sequence are not
    // looked at, as Count passes over them.
    if (!target) return 0;
    return KillWhere([&](const TweenState& tween) { return tween.target == target; });
}

int Tween::KillById(const TweenId& id) {
    return KillWhere([&](const TweenState& tween) { return tween.id == id; });
}

int Tween::KillAll() {
    return KillWhere([](const TweenState&) { return true; });
}

int Tween::PauseAll() {
    return tweens->Count([](TweenState& tween) { return SetPaused(tween, true); });
}

int Tween::PlayAll() {
    return tweens->Count([](TweenState& tween) { return SetPaused(tween, false); });
}

bool Tween::await_ready() const {
    // A completed tween does not suspend the caller; an empty handle goes on to await_suspend and
    // is abandoned there.
    return state && state->completed;
}

void Tween::await_suspend(std::coroutine_handle<> waiting) const {
    const Resumer resumer(waiting);
    // An inactive tween will not complete, so nothing would ever resume this waiter.
    if (!IsActive()) return resumer.Abandon();
    state->waiters.push_back(resumer);
}

}  // namespace Kiln
