#pragma once

#include "framework/extensions/DebugManager.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/Scenes.h"

namespace KavriFramework {

/// A component of which the scene is expected to hold one. `T` is the deriving class. Main thread only.
template <class T>
class SingletonComponent : public Component {
public:
    /// Searches the scene while none is stored; empty when there is none.
    static Ref<T> Instance() {
        if (!*instance) *instance = Scenes::FindOfType<T>();
        return *instance;
    }

    static bool IsInitialized() { return static_cast<bool>(*instance); }

    /// A second one is logged and left alone.
    void OnCreate() override {
        const bool isSecond = *instance && instance->Get() != this;
        DebugManager::LogYellow((isSecond ? "Trying to instantiate a second instance of singleton class "
                                          : "instantiate instance of singleton class ") +
                                ShortTypeName(typeid(T)));
        if (!isSecond) *instance = static_cast<T*>(this);
    }

    void OnDestroy() override {
        if (instance->Get() == this) *instance = nullptr;
    }

private:
    static inline PerModule<Ref<T>> instance;
};

}  // namespace KavriFramework
