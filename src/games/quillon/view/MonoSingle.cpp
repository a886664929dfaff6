/*
 * Finds or creates the named scene object that hosts a singleton, replacing one that is already
 * being destroyed.
 */
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

Ref<SceneObject> SingletonHost(const std::string& name) {
    Ref<SceneObject> host = Scenes::Find(name);
    if (!host || host->IsDestroying()) host = SceneObject::Create(name);
    host->MakePersistent();
    return host;
}

}  // namespace QuillonApp
