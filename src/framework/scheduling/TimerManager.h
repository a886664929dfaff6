#pragma once

#include <variant>

#include "framework/tree/TreeNode.h"
#include "platform/base/Clock.h"
#include "platform/base/FrameLoop.h"

namespace KavriFramework {

/// Names a timer: a text, compared by content, or an object, compared by identity.
class TimerKey {
public:
    TimerKey(std::string text) : value(std::move(text)) {}
    TimerKey(const char* text) : value(std::string(text)) {}
    TimerKey(std::string_view text) : value(std::string(text)) {}
    template <class T>
    TimerKey(const T* object) {
        if constexpr (std::is_polymorphic_v<T>)
            value = dynamic_cast<const void*>(object);
        else
            value = static_cast<const void*>(object);
    }
    template <class T>
    TimerKey(const Ref<T>& object) : TimerKey(object.Get()) {}

    bool operator==(const TimerKey&) const = default;

private:
    std::variant<const void*, std::string> value;
};

/// Timers on scaled game time, ticked once a frame. They belong to the module rather than to the node, but any dispose
/// of the node, such as on leaving a game, removes them all. Main thread only.
class TimerManager : public TreeNode<TimerManager> {
public:
    static Ref<TimerManager> Instance() { return RootManager<TimerManager>(); }

    /// Counts from the latest tick. A repeating timer fires once for each whole period elapsed; a one-shot
    /// (`isAutoUnRegister`) is removed and then fires once. A key that is registered already keeps its old timer.
    /// A timer ends with its callback's owner.
    static void Register(TimerKey objectItem, Seconds delayTime, Action callback, bool isAutoUnRegister = false);
    static void UnRegister(const TimerKey& objectItem);
    static void UnAllRegister();
    static bool IsRegistered(const TimerKey& objectItem);

    bool Init(const std::any& parameter) override;
    /// The tick. False when a callback threw.
    bool Run() override;
    void RunVoid() { Run(); }
    bool Dispose(bool isForceClearAll) override;

private:
    /// When the earliest timer is due, so that a slow frame rate does not make it late.
    void AddDueTimes(DueTimes& due) const;

    bool isDispose = false;
};

}  // namespace KavriFramework
