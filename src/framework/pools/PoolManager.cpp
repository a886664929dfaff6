/*
 * Keeps one pool of clones for each template object. `InitPool` has to come before `Spawn`: it
 * registers a pool whose factory clones the template under a holder of the same name. Spawning
 * takes a clone, records its pool and places it in the scene; releasing follows that record to put
 * the clone back under its holder and free its slot. Tearing down releases what is handed out
 * first, and then destroys the clones.
 */
#include "framework/pools/PoolManager.h"

namespace KavriFramework {
namespace {

// Gives a separate list, so callers can release or destroy clones without walking the pool's own
// container.
std::vector<Ref<SceneObject>> ClonesOf(const ObjectPool<Ref<SceneObject>>& pool) {
    std::vector<Ref<SceneObject>> clones;
    for (const auto& slot : pool.GetAllListContainer()) clones.push_back(slot.Item);
    return clones;
}

}  // namespace

bool PoolManager::Init(const std::any& parameter) {
    if (!TreeNodeMono::Init(parameter)) return false;
    DisposeOrder = EITreeNodeDisposeOrder::PoolManager;
    return true;
}

bool PoolManager::Dispose(bool isForceClearAll) {
    DestroyAllObject();
    return TreeNodeMono::Dispose(isForceClearAll);
}

void PoolManager::OnFrame() {
    // `IsLogStatus` is tested first, so `dirty` stays set while logging is off and the change is
    // printed once it is turned on.
    if (IsLogStatus && std::exchange(dirty, false)) PrintStatus();
}

void PoolManager::InitPoolRoot() {
    // Created on first need, and again after `DestroyAllObject`, which resets it to null.
    if (!PoolRoot) PoolRoot = SceneObject::Create("┣对象池仓库容器", GetTransform())->GetTransform();
}

void PoolManager::InitPool(const Ref<SceneObject>& source, int size, Picker pick) {
    InitPoolRoot();
    if (!source) return Log::Error("The template given to the pool is null");
    // A second call for the same template leaves the existing pool as it is and ignores `size`.
    if (PoolOf(source)) return DebugManager::LogOrgange("The pool for " + source->Name() + " has already been created");
    const Pool::Factory factory{this, [this, source, pick] { return InitFactoryFuncData(source, pick); }};
    // The pool's constructor runs the factory `size` times, so a size of 5 makes five clones right
    // here. Later ones are made only when all slots are in use.
    templatePoolLookup[source] = std::make_shared<Pool>(factory, size);
    dirty = true;
}

ObjectFactoryFuncData<Ref<SceneObject>> PoolManager::InitFactoryFuncData(const Ref<SceneObject>& source, Picker pick) {
    const Ref<SceneObject> clone = InstantiateTemplate(source, source->Name());
    // The instance id tells clones apart: `Bullet(Clone)` with id 42 becomes `Bullet42`.
    clone->SetName(Strings::ReplaceAll(clone->Name(), "(Clone)", "") + std::to_string(clone->InstanceId()));
    const Ref<Component> component = pick(clone).As<Component>();
    // The cast gives null for a component that is no `IObjectPoolEvent`, and the slot then
    // notifies nobody. The component is passed as well because its liveness guards that raw
    // pointer, and the template's name because `ReleaseObject` finds the holder by it.
    return {clone, dynamic_cast<IObjectPoolEvent*>(component.Get()), component, source->Name()};
}

Ref<SceneObject> PoolManager::InstantiateTemplate(const Ref<SceneObject>& source, const std::string& holderName) {
    return source->Clone(HolderFor(holderName));
}

Ref<Transform> PoolManager::HolderFor(const std::string& name) {
    InitPoolRoot();
    // A reference into the table, so a new holder is stored by the assignment below. Templates
    // with equal names share one holder.
    Ref<Transform>& holder = templatePoolRootDic[name];
    if (!holder) holder = SceneObject::Create(name, PoolRoot)->GetTransform();
    return holder;
}

std::shared_ptr<PoolManager::Pool> PoolManager::PoolOf(const Ref<SceneObject>& source) const {
    const auto found = templatePoolLookup.find(source);
    return found != templatePoolLookup.end() ? found->second : nullptr;
}

Ref<SceneObject> PoolManager::Spawn(const Ref<SceneObject>& source, const Ref<Transform>& parent, Vec3 position,
                                    Quat rotation) {
    const auto pool = PoolOf(source);
    if (!pool) {
        Log::Error(ToLogText(source) + " 对象没有创建相应对象池");
        return nullptr;
    }
    // The spawn event fires inside `GetItem`, before the clone is placed and activated.
    const Ref<SceneObject> clone = pool->GetItem();
    instanceLookup[clone] = pool;
    dirty = true;
    const Ref<Transform> place = clone->GetTransform();
    place->SetPosition(position);
    place->SetRotation(rotation);
    place->SetParent(parent, false);
    clone->SetActive(true);
    return clone;
}

void PoolManager::ReleaseObject(const Ref<SceneObject>& clone) {
    const auto found = instanceLookup.find(clone);
    // Clones without a record are ignored, so releasing one twice does nothing the second time.
    if (found == instanceLookup.end()) return;
    // Copied out of the entry, since both are still needed after it is erased.
    const auto [released, pool] = *found;
    const std::string holderName = pool->GetObjectFactoryFuncData().PoolNodeKeyName;
    if (!released) return Log::Error("回收对象错误 Clone体 已被其他因素销毁, PoolNodeKeyName:" + holderName);
    instanceLookup.erase(released);
    dirty = true;
    released->SetActive(false);
    released->GetTransform()->SetParent(HolderFor(holderName), false);
    // Comes last, so the release event finds the clone already inactive and back under its holder.
    pool->ReleaseItem(released);
}

void PoolManager::ReleaseTargetAllObject(const Template& source) {
    if (const auto pool = PoolOf(source.object))
        for (const Ref<SceneObject>& clone : ClonesOf(*pool)) ReleaseObject(clone);
}

void PoolManager::ReleaseAllObject() {
    DebugManager::LogYellow("主动释放对象池中所有正在使用的资源");
    // Walks a copy, because `ReleaseObject` erases from `instanceLookup`.
    const auto handedOut = instanceLookup;
    for (const auto& [clone, pool] : handedOut)
        if (!clone) Log::Error("remove key is null...." + ToLogText(pool->GetObjectFactoryFuncData().Object));
    for (const auto& [clone, pool] : handedOut) ReleaseObject(clone);
}

void PoolManager::RemoveObjectByPool(const Template& source) {
    ReleaseAllObject();
    const auto pool = PoolOf(source.object);
    if (!pool) return;
    for (const Ref<SceneObject>& clone : ClonesOf(*pool)) {
        // A record can still be there after the release above, since `ReleaseObject` keeps that of
        // a clone destroyed elsewhere.
        instanceLookup.erase(clone);
        Destroy(clone);
    }
    // From here on `Spawn` refuses this template until `InitPool` is called for it again.
    templatePoolLookup.erase(source.object);
    DebugManager::LogYellow(
        fmt::format("清理对象池Key：{} 剩余对象池：{}", ToLogText(source.object), templatePoolLookup.size()));
}

void PoolManager::DestroyAllObject() {
    ReleaseAllObject();
    for (const auto& [source, pool] : templatePoolLookup)
        for (const Ref<SceneObject>& clone : ClonesOf(*pool)) Destroy(clone);
    // Both lookups share ownership of the pools, so a pool goes only when neither holds it.
    instanceLookup.clear();
    templatePoolLookup.clear();
    templatePoolRootDic.clear();
    // `PoolRoot` is already null when the destruction starts, so the next `InitPoolRoot` creates a
    // new container.
    if (const Ref<Transform> poolRoot = std::exchange(PoolRoot, nullptr)) Destroy(poolRoot->GetSceneObject());
}

void PoolManager::PrintStatus() const {
    for (const auto& [source, pool] : templatePoolLookup)
        DebugManager::LogGray(fmt::format("Object Pool for Template: {} In Use: {} Total {}", ToLogText(source),
                                          pool->CountUsedItems(), pool->Count()));
    // One line for each recorded clone, with the counts of its whole pool: three clones out of a
    // pool of five give three lines of `In Use: 3 Total 5`.
    for (const auto& [clone, pool] : instanceLookup)
        DebugManager::LogGray(fmt::format("Object Pool for Instance: {} In Use: {} Total {}", ToLogText(clone),
                                          pool->CountUsedItems(), pool->Count()));
}

}  // namespace KavriFramework
