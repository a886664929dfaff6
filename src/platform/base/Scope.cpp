/*
 * Ends a scope in a fixed order: its life first, then its routines, then its clean-ups.
 */
#include "platform/base/Scope.h"

#include <algorithm>

#include "platform/base/Guard.h"

namespace Kiln {

Routine Scope::StartRoutine(Task<> task) {
    return IsAlive() ? routines.Start(std::move(task)) : Routine();
}

void Scope::OnEnd(Action cleanUp) {
    if (IsAlive()) {
        std::erase_if(cleanUps, [](const Action& earlier) { return !earlier; });
        cleanUps.push_back(std::move(cleanUp));
    } else {
        Guard("Scope::End()", cleanUp);
    }
}

void Scope::End() {
    EndLife();
    // Taken out first, so that a clean-up may call End() again and find nothing left to run.
    const auto pending = std::exchange(cleanUps, {});
    routines.StopAll();
    std::for_each(pending.rbegin(), pending.rend(), [](const Action& cleanUp) { Guard("Scope::End()", cleanUp); });
}

void Scope::Renew() {
    End();
    RenewLife();
}

}  // namespace Kiln
