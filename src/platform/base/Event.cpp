/*
 * Keeps the ordered listeners of an event and lets them change while it is raised. `Insert`,
 * `Erase` and `ForEach` each hold the list by a shared pointer of their own, so a listener may
 * clear or destroy the event under them. While `raising` is above zero, `Insert` queues arrivals
 * and `Erase` only empties a slot. The end of the outermost raise calls `Tidy`, which closes the
 * holes and then places the arrivals.
 */
#include "platform/base/Event.h"

#include <algorithm>
#include <vector>

#include "platform/base/Guard.h"

namespace Kiln {

/// While a raise is under way, `active` keeps its length: removed listeners leave holes, and added ones wait.
struct EventBase::Listeners {
    struct Arrival {
        DelegateBase listener;
        bool atFront;
    };

    void Place(const DelegateBase& listener, bool atFront) {
        active.insert(atFront ? active.begin() : active.end(), listener);
    }

    void Tidy() {
        if (raising > 0) return;
        if (std::exchange(hasHoles, false)) {
            // Stable, because the order of the listeners is the order of calling.
            const auto holes = std::ranges::stable_partition(active, [](const DelegateBase& one) { return bool(one); });
            // Released last, since what a listener has captured may use this event in its destructor.
            const std::vector<DelegateBase> released(holes.begin(), holes.end());
            active.erase(holes.begin(), holes.end());
        }
        if (arrivals.empty()) return;
        // Placed one by one in order of arrival: A and then B, both added at the front of [X],
        // give [B, A, X].
        for (const Arrival& arrival : std::exchange(arrivals, {})) Place(arrival.listener, arrival.atFront);
    }

    std::vector<DelegateBase> active;
    std::vector<Arrival> arrivals;
    int raising = 0;
    bool hasHoles = false;
    bool cleared = false;
};

EventBase& EventBase::operator=(EventBase&& other) noexcept {
    Clear();
    listeners = std::move(other.listeners);
    return *this;
}

EventBase::~EventBase() {
    Clear();
}

void EventBase::Clear() {
    // The flag stops a raise under way before its next listener. The member is null before the old
    // list dies, so a destructor that comes back here finds an empty event.
    if (const auto old = std::exchange(listeners, nullptr)) old->cleared = true;
}

int EventBase::Count() const {
    if (!listeners) return 0;
    const auto live = std::ranges::count_if(listeners->active, [](const DelegateBase& one) { return bool(one); });
    return static_cast<int>(live) + static_cast<int>(listeners->arrivals.size());
}

void EventBase::Insert(const DelegateBase& listener, bool atFront) {
    if (!listener) return;
    if (!listeners) listeners = std::make_shared<Listeners>();
    const auto list = listeners;
    for (const DelegateBase& present : list->active) {
        if (present == listener) return;
        // An owner's death empties a slot without a call to `Erase`. Noting it here lets `Tidy`
        // sweep such slots even if the event is never raised.
        if (!present) list->hasHoles = true;
    }
    if (std::ranges::count(list->arrivals, listener, &Listeners::Arrival::listener) > 0) return;
    // Growing `active` now could move its elements under the loop in `ForEach`.
    if (list->raising > 0) return list->arrivals.push_back({listener, atFront});
    list->Place(listener, atFront);
    list->Tidy();
}

void EventBase::Erase(const DelegateBase& listener) {
    const auto list = listeners;
    if (!list) return;
    std::erase_if(list->arrivals, [&](const Listeners::Arrival& arrival) { return arrival.listener == listener; });
    const auto found = std::ranges::find(list->active, listener);
    if (found == list->active.end()) return;
    // Held until the function returns, so that the listener's captures are destroyed only when the
    // list is in order again.
    const DelegateBase released = std::exchange(*found, {});
    list->hasHoles = true;
    list->Tidy();
}

void EventBase::ForEach(FunctionRef<void(const DelegateBase&)> call) const {
    if (!listeners) return;
    const auto list = listeners;
    ++list->raising;
    for (const DelegateBase& listener : list->active) {
        if (list->cleared) break;
        if (listener) {
            // `Guard` swallows what a listener throws, so the count below is always brought down
            // again.
            Guard("Event::Raise()", [&] { call(listener); });
        } else {
            list->hasHoles = true;
        }
    }
    --list->raising;
    list->Tidy();
}

}  // namespace Kiln
