/*
 * Delays an action through a coroutine, and chains two actions into one.
 */
#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {
namespace {

Task<> WaitThenCall(Seconds delay, Action action) {
    co_await Wait(delay);
    action();
}

}  // namespace

Routine After(Seconds delay, Action action) {
    return Routine::Start(WaitThenCall(delay, std::move(action)));
}

Action Both(Action first, Action second) {
    // An empty side gives back the other as it is, so two empty actions stay empty.
    if (!first) return second;
    if (!second) return first;
    return [first, second] {
        first();
        second();
    };
}

}  // namespace QuillonApp
