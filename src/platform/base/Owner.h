#pragma once

#include <atomic>
#include <utility>

namespace Kiln {

/// Tells whether an `Owner` still lives, without keeping it alive. May be copied and read on any thread.
/// The default value watches no one and is always alive.
class Liveness {
public:
    Liveness() = default;
    Liveness(const Liveness& other) noexcept;
    Liveness(Liveness&& other) noexcept : state(std::exchange(other.state, nullptr)) {}
    Liveness& operator=(Liveness other) noexcept;
    ~Liveness();

    bool IsAlive() const;
    bool operator==(const Liveness&) const = default;

private:
    friend class Owner;
    struct State;

    State* state = nullptr;
};

/// Base of whatever a `Ref`, a `Delegate` or a routine can outlive. Its life ends with `EndLife` or its destructor.
class Owner {
public:
    Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    virtual ~Owner();

    const Liveness& GetLiveness() const { return liveness; }
    bool IsAlive() const { return liveness.IsAlive(); }

    /// How many `Ref`s, delegates and routines refer to this owner now.
    int RefCount() const;

protected:
    void EndLife();

    /// Ends the present life and begins another: what referred to the old one stays dead.
    void RenewLife();

private:
    Liveness liveness;
};

}  // namespace Kiln
