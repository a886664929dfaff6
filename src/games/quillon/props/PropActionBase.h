#pragma once

#include <vector>

#include "games/quillon/view/UIFlyEfiice.h"

namespace QuillonApp {

/// Plays one kind of prop, again and again. What a prop does to the level is up to the callbacks that its user sets
/// before each run.
class PropActionBase : public Owner {
public:
    using Positions = std::vector<Vec3>;

    /// `pos` is where its icon starts, in UI-root coordinates. Each prop says what it wants in `positions`.
    virtual void Run(Vec3 pos, const Positions& positions) = 0;

    /// Runs `stopAct`, drops both callbacks and takes what it shows off the screen.
    virtual void Stop();
    void Dispose() { Stop(); }

    Action stopAct;
    Action finishAct;

protected:
    /// Runs `finishAct` and drops it.
    void Finish();

    TweenObject tweenObj;
};

}  // namespace QuillonApp
