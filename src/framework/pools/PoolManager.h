#pragma once

#include <map>

#include "framework/pools/ObjectPool.h"
#include "framework/tree/TreeNodeMono.h"
#include "platform/base/OrderedMap.h"

namespace KavriFramework {

/// Pools of clones, one for each template object. Idle clones wait under a holder named after their template.
/// `T` is a component type of the template, or `SceneObject`. Leaving a game destroys every pool. Main thread only.
class PoolManager : public TreeNodeMono {
public:
    /// A template, given as its scene object or as one of its components.
    struct Template {
        Template(std::nullptr_t) {}
        Template(Ref<SceneObject> given) : object(std::move(given)) {}
        template <std::derived_from<Component> C>
        Template(const Ref<C>& component) : object(component ? component->GetSceneObject() : nullptr) {}

        Ref<SceneObject> object;
    };

    static Ref<PoolManager> Instance() { return RootManager<PoolManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;
    void OnFrame() override;

    /// Makes `size` clones at once. A clone's `T` hears of hand-outs if it is an `IObjectPoolEvent`.
    template <class T = SceneObject>
    void InitPool(const Template& source, int size) {
        InitPool(source.object, size, &Pick<T>);
    }

    /// An active clone under `parent`. Empty, after an error line, for a template without a pool.
    template <class T = SceneObject>
    Ref<T> SpawnObject(const Template& source, const Ref<Transform>& parent = nullptr, Vec3 position = Vec3(0),
                       Quat rotation = kNoRotation) {
        const Ref<SceneObject> clone = Spawn(source.object, parent, position, rotation);
        return clone ? Pick<T>(clone).template As<T>() : nullptr;
    }

    /// Ignores an object that is not handed out.
    void ReleaseObject(const Ref<SceneObject>& clone);
    void ReleaseTargetAllObject(const Template& source);
    void ReleaseAllObject();
    /// Takes back the clones of every pool, then destroys this one.
    void RemoveObjectByPool(const Template& source);
    void DestroyAllObject();

    void InitPoolRoot();
    Ref<SceneObject> InstantiateTemplate(const Ref<SceneObject>& source, const std::string& holderName);
    void PrintStatus() const;

    Ref<Transform> PoolRoot;
    /// Print the status in each frame in which a pool has changed.
    bool IsLogStatus = false;

private:
    using Pool = ObjectPool<Ref<SceneObject>>;
    using Picker = Ref<Object> (*)(const Ref<SceneObject>&);

    template <class T>
    static Ref<Object> Pick(const Ref<SceneObject>& clone) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return clone;
        else
            return clone->GetComponent<T>();
    }

    void InitPool(const Ref<SceneObject>& source, int size, Picker pick);
    ObjectFactoryFuncData<Ref<SceneObject>> InitFactoryFuncData(const Ref<SceneObject>& source, Picker pick);
    Ref<SceneObject> Spawn(const Ref<SceneObject>& source, const Ref<Transform>& parent, Vec3 position, Quat rotation);
    Ref<Transform> HolderFor(const std::string& name);
    std::shared_ptr<Pool> PoolOf(const Ref<SceneObject>& source) const;

    // Pools are shared with the running call, since a clone's hooks may remove them.
    OrderedMap<Ref<SceneObject>, std::shared_ptr<Pool>> templatePoolLookup;
    OrderedMap<Ref<SceneObject>, std::shared_ptr<Pool>> instanceLookup;
    std::map<std::string, Ref<Transform>> templatePoolRootDic;
    bool dirty = false;

    KILN_FIELDS(PoolManager, TreeNodeMono, IsLogStatus)
};

}  // namespace KavriFramework
