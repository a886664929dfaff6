#pragma once

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

#include "games/quillon/view/MonoSingle.h"
#include "platform/toolkit/UiObject.h"

namespace UISupport {
class GObjectHandle;
}

namespace QuillonApp {

/// For a behaviour of a pooled object that wants to hear of its comings and goings.
class PoolingObjectRemote {
public:
    virtual ~PoolingObjectRemote() = default;
    virtual void OnEnterPool() = 0;
    virtual void OnExitPool() = 0;
};

/// The instances of one UI component, made with all their textures. It grows, and never shrinks.
class Pool {
public:
    using Handle = std::shared_ptr<GObjectHandle>;

    Pool(Ref<SceneObject> root, std::string packageName, std::string comName)
        : PackageName(std::move(packageName)), ComName(std::move(comName)), root(std::move(root)) {}

    /// Makes that many more. Throws when the component cannot be made.
    void InitSize(int size);

    /// The one that has been free the longest.
    Handle GetOne();
    void ReturnObject2Pool(const Handle& handle);

    /// Disposes every instance, taken or free, newest first.
    void ReleasePool(const Delegate<void(const Handle&, bool)>& returnClone = nullptr);

    const std::string PackageName;
    const std::string ComName;

private:
    void Park(const Handle& handle);

    Ref<SceneObject> root;
    std::deque<Handle> set;
    std::vector<Handle> myGoSet;
};

/// Keeps the UI components that open and close often.
class PoolingSystem : public MonoSingle<PoolingSystem> {
public:
    static std::string GetPoolKey(const std::string& PackageName, const std::string& ComName);

    Ref<SceneObject> Root() const { return GetSceneObject(); }

    /// It has no parent. `initSize` counts only for a pool that is new. Throws when the component cannot be made.
    Ref<UiObject> GetOneClone(const std::string& PackageName, const std::string& ComName, bool isActive = true,
                              int initSize = 1);

    /// False for an object that is not out of a pool now.
    bool ReturnClone(const Ref<UiObject>& clone, bool destroywhennotfound = false);

    void RegistPooling(const std::string& key, const std::string& PackageName, const std::string& ComName, int size);
    void Dispose() override;

private:
    struct Taken {
        std::shared_ptr<Pool> pool;
        Pool::Handle handle;
    };

    std::map<std::string, std::shared_ptr<Pool>> localPoolingSet;
    std::unordered_map<Ref<UiObject>, Taken> activeSet;
};

namespace FastPoolingExtension {

bool ReturnClone(const Ref<UiObject>& gobj);

}  // namespace FastPoolingExtension
}  // namespace QuillonApp
