#pragma once

#include "games/quillon/Quillon.h"
#include "platform/base/Event.h"
#include "platform/base/JsonRecord.h"

namespace QuillonApp {

/// A value that tells its watchers when it changes. In JSON it is {"Value": v}. Watchers are never copied.
template <class T>
class Reactive {
public:
    using Watcher = Delegate<void(T)>;

    Reactive(T initial = T()) : value(initial) {}
    Reactive(const Reactive& other) : value(other.value) {}
    Reactive& operator=(const Reactive& other) {
        Set(other.value);
        return *this;
    }

    T Value() const { return value; }

    void Set(T fresh) {
        if (fresh == value) return;
        value = fresh;
        changed.Raise(fresh);
    }

    /// Calls `watcher` with the present value, and then on every change until its owner is gone.
    void Subscribe(const Watcher& watcher) {
        changed.Add(watcher);
        watcher(value);
    }
    void Unsubscribe(const Watcher& watcher) { changed.Remove(watcher); }

    void WriteJson(JsonWriter& writer) const {
        Kiln::WriteJson(writer.BeginObject().Key("Value"), value);
        writer.EndObject();
    }
    void ReadJson(const Json& json) { Set(JsonMemberOr(json, "Value", value)); }

private:
    T value;
    Event<void(T)> changed;
};

}  // namespace QuillonApp
