#pragma once

#include <memory>

#include "platform/base/Delegate.h"
#include "platform/base/FunctionRef.h"

namespace Kiln {

/// The part of an event that does not depend on its signature.
class EventBase {
public:
    EventBase() = default;
    EventBase(EventBase&&) noexcept = default;
    EventBase& operator=(EventBase&& other) noexcept;
    ~EventBase();

    void Clear();
    bool IsEmpty() const { return Count() == 0; }

    /// Listeners whose owners still live.
    int Count() const;

protected:
    void Insert(const DelegateBase& listener, bool atFront);
    void Erase(const DelegateBase& listener);
    void ForEach(FunctionRef<void(const DelegateBase&)> call) const;

private:
    struct Listeners;
    std::shared_ptr<Listeners> listeners;
};

template <class Signature>
class Event;

/// A list of delegates, called in the order of adding. While it is raised, a listener may add (heard from the next
/// raise on), remove (not called any more) or destroy the event. A listener's exception is logged and the rest run.
/// One thread at a time.
template <class... Args>
class Event<void(Args...)> : public EventBase {
public:
    using Listener = Delegate<void(Args...)>;

    /// A listener that is there already is kept once, in its old place.
    void Add(const Listener& listener) { Insert(listener, false); }
    void AddFirst(const Listener& listener) { Insert(listener, true); }
    void Remove(const Listener& listener) { Erase(listener); }

    void Raise(Args... args) const {
        ForEach([&](const DelegateBase& stored) {
            Listener listener;
            static_cast<DelegateBase&>(listener) = stored;
            listener(args...);
        });
    }
};

}  // namespace Kiln
