#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Operation.h"
#include "platform/engine/assets/AssetType.h"

namespace Kiln {

class AssetLibrary;
class SceneObject;

/// The handle of one load. An asynchronous one never ends inside the call that starts it, and goes on when its handle
/// is dropped. Failed or not, it ends with a progress of 1. The asset counts as in use while the handle holds it.
class AssetRequest final : public Operation, public std::enable_shared_from_this<AssetRequest> {
public:
    /// Made by `AssetLibrary`.
    AssetRequest(Ref<AssetLibrary> library, std::string address, AssetType type);

    /// A handle that has failed already.
    static std::shared_ptr<AssetRequest> Failed(std::string reason);

    /// Empty until the load has succeeded, and after `Release`.
    Ref<Object> AssetObject() const { return asset; }
    template <class T>
    Ref<T> Asset() const {
        return asset.As<T>();
    }

    /// Finishes the load inside this call, callbacks included. What the pool is decoding for it is waited for, and what
    /// it has not begun is decoded here.
    void WaitForCompletion();

    /// Lets go of the asset. A load that is under way ends without calling back.
    void Release();
    bool IsValid() const { return !released; }

private:
    friend class AssetLibrary;
    struct Batch;

    void Start();
    void DecodeOnPool();
    /// Gives the library what the pool decodes for this load, and the names of those assets.
    std::vector<std::string> HandOverDecoded();
    void Conclude(Ref<Object> loaded, const std::string& failure);

    Ref<AssetLibrary> library;
    std::string address;
    AssetType type;
    Ref<Object> asset;
    std::shared_ptr<Batch> decoding;
    bool released = false;
};

/// The loading of a scene. Its progress stays at 0.9 while activation is held back; it ends once the scene is in place.
class SceneRequest final : public Operation, public std::enable_shared_from_this<SceneRequest> {
public:
    static constexpr float kReadyProgress = 0.9f;

    /// Made by `AssetLibrary`.
    SceneRequest(std::string name, bool allowActivation) : name(std::move(name)), allowed(allowActivation) {}

    void AllowActivation();

private:
    friend class AssetLibrary;

    void OnLoaded(const AssetRequest& request);
    void ActivateIfReady();

    std::string name;
    Ref<SceneObject> content;
    bool allowed;
};

}  // namespace Kiln
