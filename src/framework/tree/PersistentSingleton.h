#pragma once

#include "framework/Framework.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// The persistent object that carries every `PersistentSingleton`, made on first use.
Ref<SceneObject> PersistentSingletonHolder();
bool IsAppQuitting();

/// A component made on first use, which outlives scene loads. `T` is the deriving class. Main thread only.
template <class T>
class PersistentSingleton : public Component {
public:
    /// Empty once the app is quitting.
    static Ref<T> Instance() {
        if (IsAppQuitting()) return nullptr;
        // The holder has it before it is stored, while its own `OnCreate` runs.
        if (!*instance) *instance = PersistentSingletonHolder()->GetOrAddComponent<T>();
        return *instance;
    }

private:
    static inline PerModule<Ref<T>> instance;
};

}  // namespace KavriFramework
