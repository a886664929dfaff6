#pragma once

#include <vector>

#include "platform/base/Task.h"

namespace Kiln {

/// An owner of delegates, routines and requests that is ended explicitly, or by its destructor. Main thread only.
class Scope final : public Owner {
public:
    ~Scope() override { End(); }

    /// Does nothing once the scope has ended.
    Routine StartRoutine(Task<> task);

    /// Runs when the scope ends, newest first; at once if it has ended. Use it to abort requests and to unhook.
    void OnEnd(Action cleanUp);

    /// Kills its delegates, stops its routines and runs its clean-ups.
    void End();

    /// Ends it and begins afresh; what it owned before stays dead.
    void Renew();

private:
    RoutineSet routines;
    std::vector<Action> cleanUps;
};

}  // namespace Kiln
