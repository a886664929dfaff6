#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Object.h"
#include "platform/engine/scene/Math.h"

namespace Kiln {

class UiComponent;
class UiObject;
class UiResource;
struct UiAttribute;
struct UiStep;
struct UiTransitionNode;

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

    /// A value that it leaves on a target when it ends.
    struct EndValue {
        Ref<UiObject> target;
        const UiAttribute* attribute;
        Vec4 value;
        Seconds endsIn;  ///< From now; the tween that ends last leaves its value.
    };

    /// What its unfinished tweens will leave behind, one for each target and attribute; empty unless it is playing
    /// towards an end, which a loop never reaches. A delay still to wait counts.
    std::vector<EndValue> EndValues() const;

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
    bool playing = false;
    bool begun = false;
    bool paused = false;
};

}  // namespace Kiln
