#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Object.h"
#include "platform/engine/scene/Math.h"

namespace Kiln {

class UiComponent;
class UiObject;
class UiResource;
struct UiAttribute;
struct UiStep;
struct UiTransitionNode;
struct UiValue;

/// A component's keyframed animation. It runs on scaled time, also while the component is hidden, and ends silently
/// when that is disposed. Hooks and completions may do anything, including pausing it and disposing its owner.
class UiTransition final : public Object {
public:
    UiTransition(UiComponent& owner, std::shared_ptr<const UiTransitionNode> node);

    const std::string& Name() const;
    Seconds TotalDuration() const;

    /// From the start. Without a delay its first values show inside the call; hooks run from the next step of the
    /// frame loop on. A play in progress is given up, and its completion with it.
    void Play(Action onComplete = nullptr, Seconds delay = 0);

    /// Also while paused or delayed.
    bool IsPlaying() const { return playing; }
    void SetPaused(bool value) { paused = value; }

    /// Leaves everything as it stands, and calls nothing.
    void Stop();

    /// Shows the last values without running the remaining hooks or sounds. Nothing unless it is playing.
    void JumpToEnd(bool callCompletion = false);

    /// Told a value that a transition will write on a target.
    using Heed = FunctionRef<void(const UiObject& target, const UiAttribute& attribute, const UiValue& value)>;

    /// Tells, in the order in which they will be written, the values that these transitions, and those that their
    /// `<play>` steps will start, still have to write: a tween's last key when it ends, and a `<set>`'s values. A
    /// delay still to wait counts. Values due at one moment come in the order in which the frames run their
    /// transitions, which is the order those started in (a play of one still playing keeps its place, and the values
    /// that a `<play>` writes as it starts come where the step that starts it stands). A loop never ends and tells
    /// nothing, so what it moves counts as it stands, and so does what a transition that is not playing would write.
    /// Past `kMostForeseenPlays` plays no further play is followed. Changes nothing.
    ///
    /// What it cannot know: the frames' times. A frame runs each transition's steps up to its end before the next
    /// transition's, so two values of different transitions due less than a frame apart may be written against the
    /// order of their times. Nor does it know what hooks, completions or other code will do on the way.
    static void Foresee(std::span<const Ref<UiTransition>> transitions, Heed heed);

    /// Screens chain a few plays at most; only plays that restart one another, and so never rest, go beyond.
    static constexpr int kMostForeseenPlays = 64;

    /// A label has one hook, which stays over plays; null removes it. An unknown label is reported as a failed lookup.
    void SetHook(std::string_view label, Action hook);
    bool HasLabel(std::string_view label) const;

private:
    friend class UiBuilder;
    friend class UiComponent;

    struct StepState {
        Ref<UiObject> target;
        std::shared_ptr<UiResource> sound;
        std::optional<Vec4> start;
        bool done = false;
    };

    void OwnerShownChanged();
    void Begin();
    void Step();
    void Complete();

    /// False when a hook has stopped, paused or restarted it on the way.
    bool RunTo(Seconds goal, bool silently);
    void ShowValues(Seconds at);
    void ShowTween(const UiStep& step, StepState& state, Seconds at);
    void Fire(const UiStep& step, StepState& state);
    bool IsStill(unsigned thatRun) const { return IsAlive() && run == thatRun; }

    UiComponent& owner;
    std::shared_ptr<const UiTransitionNode> node;
    std::vector<StepState> states;  ///< One for each of the node's steps.
    std::map<std::string, Action, std::less<>> hooks;
    Action completion;
    Seconds time = 0;  ///< Negative during the delay.
    unsigned run = 0;  ///< Changes with every start and stop, so that a step in progress notices.
    /// Greater for a later start; the frames run playing transitions in this order, since a play of one that plays
    /// already keeps its place in them.
    std::uint64_t startOrder = 0;
    bool playing = false;
    bool begun = false;
    bool paused = false;
};

}  // namespace Kiln
