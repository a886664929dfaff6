/*
 * Lets others ask whether an owner lives after its memory is gone, through a separately allocated,
 * counted `State` that the last holder deletes.
 */
#include "platform/base/Owner.h"

#include <stdexcept>

#include "platform/base/Ref.h"
#include "platform/base/Strings.h"

namespace Kiln {

struct Liveness::State {
    // Starts at 1 for the owner's own `Liveness`, which `RefCount` subtracts: two copies make 3
    // holders and a count of 2.
    std::atomic<int> holders = 1;
    std::atomic<bool> alive = true;
};

Liveness::Liveness(const Liveness& other) noexcept : state(other.state) {
    if (state) state->holders.fetch_add(1, std::memory_order_relaxed);
}

// Taken by value: the old state leaves in the parameter, whose destructor releases it, so
// self-assignment works too.
Liveness& Liveness::operator=(Liveness other) noexcept {
    std::swap(state, other.state);
    return *this;
}

Liveness::~Liveness() {
    if (state && state->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete state;
}

bool Liveness::IsAlive() const {
    return !state || state->alive.load(std::memory_order_acquire);
}

Owner::Owner() {
    liveness.state = new Liveness::State;
}

Owner::~Owner() {
    EndLife();
}

int Owner::RefCount() const {
    return liveness.state->holders.load() - 1;
}

void Owner::EndLife() {
    liveness.state->alive.store(false, std::memory_order_release);
}

void Owner::RenewLife() {
    EndLife();
    Liveness fresh;
    // A new state rather than a reset flag, since old holders share the old one and would come
    // alive again.
    fresh.state = new Liveness::State;
    liveness = std::move(fresh);
}

void ThrowDeadReference(const std::type_info& pointerType) {
    throw std::logic_error("use of an empty or destroyed " + QualifiedTypeName(pointerType));
}

}  // namespace Kiln
