#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Task.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/TweenPath.h"

namespace Kiln {

class Transform;
struct TweenState;

/// What a tween lives and dies with: a `Ref` or pointer to any `Owner`. Null means nothing.
using TweenTarget = Ref<const Owner>;

/// A tag by which several tweens are paused or killed together: a number, a text or an object.
using TweenId = std::variant<int, std::string, TweenTarget>;

enum class LoopKind { Restart, Yoyo };

/// A handle to an animation of a value. Copies name the same tween, and dropping them does not stop it; on an empty
/// or killed one every operation does nothing. Main thread only.
///
///     Tween::Scale(transform, 1.0f, 0.25).SetEase(Ease::OutBack).OnComplete({this, &Page::Shown});
///     Tween::To(source, &AudioSource::Volume, &AudioSource::SetVolume, 0.0f, 1);
///     co_await Tween::Alpha(group, 1.0f, 0.2);
///
/// A tween takes no step inside the call that makes it: it runs on scaled time in the frame's `Animation` phase, and
/// reads its start value at its first step after the delay. Its last step calls update, then complete, then kill
/// callbacks. When its target dies it ends without any callback, so getter, setter and callbacks may all capture the
/// target.
class Tween {
public:
    Tween() = default;

    /// `T` is a number, `Vec2`, `Vec3` or `Color`. Integers are rounded.
    template <class T, std::invocable Getter, std::invocable<T> Setter>
    static Tween To(const TweenTarget& target, Getter get, Setter set, T end, Seconds duration) {
        auto start = std::make_shared<T>();
        return Make(
            target, duration, [start, get] { *start = static_cast<T>(get()); },
            [start, set, end](float fraction, bool snap) { set(Between(*start, end, fraction, snap)); });
    }

    /// Through two members of the target.
    template <class Class, class Getter, class Setter, class T>
        requires std::is_member_function_pointer_v<Getter>
    static Tween To(const Ref<Class>& target, Getter get, Setter set, T end, Seconds duration) {
        return To(
            target, [=] { return std::invoke(get, *target); }, [=](T value) { std::invoke(set, *target, value); }, end,
            duration);
    }

    /// Hands `step` the eased share of the way, from 0 to 1.
    static Tween Progress(const TweenTarget& target, Seconds duration, std::function<void(float)> step);

    /// From the present value through `points`, at constant speed.
    static Tween Path(const TweenTarget& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                      std::vector<Vec3> points, Seconds duration, PathKind kind = PathKind::Linear);

    /// For whatever has `Alpha` and `SetAlpha`.
    template <class Class>
    static Tween Alpha(const Ref<Class>& target, float end, Seconds duration) {
        return To(target, &Class::Alpha, &Class::SetAlpha, end, duration);
    }

    /// For whatever has `GetColor` and `SetColor`. `Fade` changes only the colour's alpha.
    template <class Class>
    static Tween Tint(const Ref<Class>& target, Color end, Seconds duration) {
        return To(target, &Class::GetColor, &Class::SetColor, end, duration);
    }
    template <class Class>
    static Tween Fade(const Ref<Class>& target, float end, Seconds duration) {
        return To(
            target, [=] { return target->GetColor().a; },
            [=](float alpha) { target->SetColor(target->GetColor().WithAlpha(alpha)); }, end, duration);
    }

    /// These change the local pose.
    static Tween Move(const Ref<Transform>& target, Vec3 end, Seconds duration);
    static Tween MoveX(const Ref<Transform>& target, float end, Seconds duration);
    static Tween MoveY(const Ref<Transform>& target, float end, Seconds duration);
    static Tween Scale(const Ref<Transform>& target, Vec3 end, Seconds duration);
    static Tween Scale(const Ref<Transform>& target, float end, Seconds duration);
    static Tween Rotate(const Ref<Transform>& target, Vec3 endDegrees, Seconds duration);  ///< The short way round.

    /// Swings out by `punch` and back, `vibrato` times a second and ever less, and ends where it began. `elasticity`
    /// (0 to 1) is how far it swings to the opposite side.
    static Tween Punch(const Ref<Transform>& target, Vec3 punch, Seconds duration, int vibrato = 10,
                       float elasticity = 1);

    /// An empty sequence. It drives the tweens put into it, which must be fresh, finite and fully set up; their
    /// callbacks run as usual. It dies when the target of any of them does, and its loops always restart.
    static Tween Sequence(const TweenTarget& target = nullptr);
    Tween Append(const Tween& tween) const;
    Tween Join(const Tween& tween) const;  ///< Starts together with the one appended last.
    Tween Insert(Seconds at, const Tween& tween) const;
    Tween AppendInterval(Seconds interval) const;
    Tween AppendCallback(Action callback) const;

    Tween SetEase(Ease ease) const;
    Tween SetDelay(Seconds delay) const;
    Tween SetLoops(int count, LoopKind kind = LoopKind::Restart) const;  ///< Negative: without end.
    Tween SetId(TweenId id) const;
    Tween SetSnapping() const;  ///< Rounds to whole numbers.

    /// With false it stays after completing, to be restarted.
    Tween SetAutoKill(bool value) const;

    /// Each replaces the callback given before.
    Tween OnUpdate(Action callback) const;
    Tween OnComplete(Action callback) const;
    Tween OnKill(Action callback) const;

    /// Not killed, and its target lives.
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    void Pause() const;
    void Play() const;
    void Rewind() const;   ///< Back to the start value, paused, without callbacks.
    void Restart() const;  ///< Rewinds and plays.

    /// Jumps to the end and runs the callbacks, inside this call. Nothing for an endless tween.
    void Complete() const;

    /// Stops where it is; only the kill callback runs, inside this call.
    void Kill() const;

    /// These answer how many tweens they affected.
    static int KillByTarget(const TweenTarget& target);
    static int KillById(const TweenId& id);
    static int KillAll();
    static int PauseAll();
    static int PlayAll();

    /// A routine continues when the tween completes, and ends when it is killed before.
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiting) const;
    void await_resume() const {}

private:
    explicit Tween(std::shared_ptr<TweenState> given) : state(std::move(given)) {}

    static Tween Make(const TweenTarget& target, Seconds duration, std::function<void()> begin,
                      std::function<void(float, bool)> apply);

    template <class T>
    static T Between(T start, T end, float fraction, bool snap) {
        if constexpr (std::is_integral_v<T>) {
            return start + static_cast<T>(std::llround(static_cast<double>(end - start) * fraction));
        } else if constexpr (std::is_same_v<T, Color>) {
            return fraction == 1 ? end : Lerp(start, end, fraction);
        } else {
            const T value = fraction == 1 ? end : start + (end - start) * fraction;
            return snap ? glm::round(value) : value;
        }
    }

    std::shared_ptr<TweenState> state;
};

}  // namespace Kiln
