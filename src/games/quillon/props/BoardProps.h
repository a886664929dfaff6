#pragma once

#include <string>

#include "games/quillon/props/PropActionBase.h"

// The six props of the prop bar.

namespace QuillonApp {

/// Draws a line through `positions`, the world positions of the sentence's tiles. The board waits for it.
class MarkPenAction final : public PropActionBase {
public:
    void Run(Vec3 pos, const Positions& positions) override;
    void Stop() override;

private:
    void Draw(const Positions& tiles);
    void LockBoard(bool locked);

    bool boardLocked = false;
};

/// Searches the screen, and ends over the first of `positions`, which are as for the pen.
class MagnifierAction final : public PropActionBase {
public:
    void Run(Vec3 pos, const Positions& positions) override;

private:
    void Rotation(Vec2 start, Vec3 tile);
};

/// Sweeps along `positions`, in UI-root coordinates: the question row's left end, its hidden slots, its right end.
class BroomAction final : public PropActionBase {
public:
    void Run(Vec3 pos, const Positions& positions) override;
    void Stop() override;

    /// Takes the number of the position that was reached, less one.
    Delegate<void(int)> MoveCall;

private:
    Ref<UiComponent> ShowAtIcon(const std::string& component);
    void Sweep(const Positions& positions);
};

/// Sets a gramophone down, which stays until it is hidden.
class GramophoneAction final : public PropActionBase {
public:
    void Run(Vec3 pos, const Positions& positions) override;
    void Stop() override;

    void PlayAudio();
    /// After that many milliseconds, ten seconds at most.
    void DelayHide(int costTime);
    void Hide();

private:
    Ref<UiComponent> ani;
    Routine timeDisposal;
};

/// Throws a snowflake, and frosts the screen's edges until it is hidden.
class FrozenAction final : public PropActionBase {
public:
    void Run(Vec3 pos, const Positions& positions) override;
    void Stop() override;

    void Hide();

    /// A new copy of one of its four effects, at its parent's origin, untilted and at the UI's scale. Empty, after an
    /// error line, for another name or an effect that cannot be loaded.
    Ref<SceneObject> CreatParticle(const std::string& partName);

private:
    void ShowFrost();

    Ref<SceneObject> xuehuaTemplate, tuoweiTemplate, baozaTemplate, kuangTemplate;
    Ref<UiController> holderAnim;
    Routine timeDisposal;
};

/// Closes clouds over the board and finishes. After `OpenCloud` they part, and it stops.
class ChangeMusicAction final : public PropActionBase {
public:
    void Run(Vec3 pos, const Positions& positions) override;
    void OpenCloud();

private:
    Ref<UiTransition> transition;
};

}  // namespace QuillonApp
