/*
 * Finds or makes the persistent scene object for singletons, and tells whether the app is
 * quitting.
 */
#include "framework/tree/PersistentSingleton.h"

#include "platform/base/Runtime.h"
#include "platform/engine/scene/Scenes.h"

namespace KavriFramework {

Ref<SceneObject> PersistentSingletonHolder() {
    constexpr const char* kHolderName = "游戏核心单例框架";
    // Found by name, so no other object may use it.
    if (Ref<SceneObject> holder = Scenes::Find(kHolderName)) return holder;
    Ref<SceneObject> holder = SceneObject::Create(kHolderName);
    holder->MakePersistent();
    return holder;
}

bool IsAppQuitting() {
    return Runtime::IsQuitting();
}

}  // namespace KavriFramework
