/*
 * Lends UI objects by package and component name, and takes them back for reuse. `GetOneClone`
 * makes the pool on first use and records the object in `activeSet`, where `ReturnClone` finds the
 * pool it belongs to. Each pool keeps its free handles in `set` and every handle it has made in
 * `myGoSet`, which is what `ReleasePool` goes through.
 */
#include "games/quillon/view/PoolingSystem.h"

#include <ranges>

#include "games/quillon/view/UIHelper.h"

namespace QuillonApp {
namespace {

constexpr int kAllResources = 2;
constexpr int kGrowth = 2;

// Null when the object has no such behaviour. The handle's object must still exist.
PoolingObjectRemote* RemoteOf(const Pool::Handle& handle) {
    return handle->GObject->GetSceneObject()->RawComponent<PoolingObjectRemote>();
}

}  // namespace

void Pool::InitSize(int size) {
    for (int made = 0; made < size; ++made) {
        const Handle handle = UIHelper::CreateGObject(PackageName, ComName, kAllResources);
        if (!handle->GObject) {
            // Not yet in `myGoSet`, so `ReleasePool` would miss this handle. Those made earlier in
            // the loop stay in the pool.
            handle->Release();
            throw std::runtime_error("There is no UI component " + PackageName + "/" + ComName);
        }
        myGoSet.push_back(handle);
        Park(handle);
    }
}

void Pool::Park(const Handle& handle) {
    set.push_back(handle);
    const Ref<UiObject> object = handle->GObject;
    if (object) object->SetVisible(false);
    if (object) object->RemoveFromParent();
    if (object && root) object->GetSceneObject()->GetTransform()->SetParent(root->GetTransform());
}

Pool::Handle Pool::GetOne() {
    // An object may have been destroyed while it was parked. Its handle leaves the free list but
    // stays in `myGoSet` for the release.
    std::erase_if(set, [](const Handle& handle) { return !handle->GObject; });
    // With one instance made and lent out, the next call makes two, gives one and leaves one free.
    if (set.empty()) InitSize(kGrowth);
    const Handle handle = set.front();
    // Off the list before `OnExitPool` runs, so a hook that takes another object can't get this
    // one.
    set.pop_front();
    if (PoolingObjectRemote* remote = RemoteOf(handle)) remote->OnExitPool();
    return handle;
}

void Pool::ReturnObject2Pool(const Handle& handle) {
    if (!handle || !handle->GObject) return;
    // The hook runs while the object still has its parent and visibility, which `Park` takes away.
    if (PoolingObjectRemote* remote = RemoteOf(handle)) remote->OnEnterPool();
    Park(handle);
}

void Pool::ReleasePool(const Delegate<void(const Handle&, bool)>& returnClone) {
    const std::vector<Handle> all = std::exchange(myGoSet, {});
    for (const Handle& handle : std::views::reverse(all)) {
        returnClone(handle, false);
        handle->Release();
    }
    set.clear();
}

std::string PoolingSystem::GetPoolKey(const std::string& PackageName, const std::string& ComName) {
    return PackageName + "_" + ComName;
}

void PoolingSystem::RegistPooling(const std::string& key, const std::string& PackageName, const std::string& ComName,
                                  int size) {
    std::shared_ptr<Pool>& pool = localPoolingSet[key];
    if (pool) return;
    // Listed before it is filled: if `InitSize` throws, the entry stays, and the next
    // `GetOneClone` tries to grow it.
    pool = std::make_shared<Pool>(Root(), PackageName, ComName);
    pool->InitSize(size);
}

Ref<UiObject> PoolingSystem::GetOneClone(const std::string& PackageName, const std::string& ComName, bool isActive,
                                         int initSize) {
    const std::string key = GetPoolKey(PackageName, ComName);
    RegistPooling(key, PackageName, ComName, initSize);
    const std::shared_ptr<Pool> pool = localPoolingSet.at(key);
    const Pool::Handle handle = pool->GetOne();
    handle->GObject->SetVisible(isActive);
    activeSet[handle->GObject] = {pool, handle};
    return handle->GObject;
}

bool PoolingSystem::ReturnClone(const Ref<UiObject>& clone, bool destroywhennotfound) {
    if (!clone) return false;

    // Off the record first: the object's hooks may return it again, or take it anew.
    if (const auto taken = activeSet.extract(clone)) {
        taken.mapped().pool->ReturnObject2Pool(taken.mapped().handle);
        return true;
    }
    if (destroywhennotfound) clone->Dispose();
    return false;
}

void PoolingSystem::Dispose() {
    // With the record empty, an object that is returned while the pools are released is no longer
    // found, and so isn't parked again. The base comes last because it destroys the scene object
    // that is the pools' root.
    activeSet.clear();
    for (const auto& [key, pool] : std::exchange(localPoolingSet, {})) pool->ReleasePool();
    MonoSingle::Dispose();
}

bool FastPoolingExtension::ReturnClone(const Ref<UiObject>& gobj) {
    return gobj && PoolingSystem::Ins()->ReturnClone(gobj, false);
}

}  // namespace QuillonApp
