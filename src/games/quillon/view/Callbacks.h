#pragma once

#include "games/quillon/Quillon.h"
#include "platform/base/Task.h"

namespace QuillonApp {

/// Calls `action` after that much game time, in a later frame at the earliest, unless its owner is gone by then.
/// `Stop` on the result cancels the call; dropping the result does not. It goes on while its owner is hidden.
Routine After(Seconds delay, Action action);

/// One action that calls both, in order. Either may be empty.
Action Both(Action first, Action second);

}  // namespace QuillonApp
