#pragma once

#include <map>
#include <memory>

#include "framework/messaging/Message.h"
#include "framework/resources/EnumResLoadType.h"
#include "framework/tree/TreeNode.h"
#include "platform/base/Scope.h"
#include "platform/engine/assets/AssetType.h"

namespace Kiln {
class SceneObject;
}

namespace KavriFramework {

/// Loads assets by path, from the built-in resources or the current package, and keeps them until it is disposed. The
/// first request for a path fixes its type and source. Failures are error lines: nothing throws. Main thread only.
class ResManager : public TreeNode<ResManager> {
public:
    /// Its content is a `Ref` to a downloaded texture, sprite or clip (or a `Ref<Object>`), and parameter 0 the URL.
    static constexpr const char* RECORD_DOWNLOAD_ASSET_KEY = "RecordDownloadAsset";

    using LoadedAction = Delegate<void(Ref<Object>)>;
    using ProgressAction = Delegate<void(float)>;

    /// What the cache knows of one path.
    class AssetInfo {
    public:
        bool IsLoaded() const { return static_cast<bool>(ObjectTarget); }
        /// Loads it first when needed.
        Ref<Object> AssetObjectTarget();
        void ResourcesLoad();
        void DestroyRef();

        static Task<> GetAsyncObject(std::shared_ptr<AssetInfo> info, LoadedAction loadedAction,
                                     ProgressAction progress);
        static Task<> GetDeferredObject(std::shared_ptr<AssetInfo> info, LoadedAction loadedAction);

        EnumResLoadType ResLoadType = EnumResLoadType::Default;
        Ref<Object> ObjectTarget;
        Kiln::AssetType AssetType;
        std::string Path;
        /// Requests so far; nothing is released by it.
        int RefCount = 0;
    };

    static Ref<ResManager> Instance() { return RootManager<ResManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    EnumResLoadType DefineResLoadType() const { return defaultSource; }
    void SetDefaultLoadMode(EnumResLoadType source) { defaultSource = source; }

    /// Empty also when the path's record holds an asset of another type.
    template <class T = Object>
    Ref<T> Load(const std::string& path, EnumResLoadType source = EnumResLoadType::Default) {
        const auto info = GetAssetInfo(path, AssetType::Of<T>(), source);
        return info ? info->AssetObjectTarget().template As<T>() : nullptr;
    }

    /// Calls back inside this call when the asset is loaded already or the path is empty, and not at all when the
    /// manager is disposed first.
    template <class T = Object>
    void LoadAsync(const std::string& path, EnumResLoadType source, const LoadedAction& loadAction,
                   const ProgressAction& progressAction = {}) {
        if (auto info = GetAssetInfo(path, AssetType::Of<T>(), source, loadAction))
            loads.StartRoutine(AssetInfo::GetAsyncObject(std::move(info), loadAction, progressAction));
    }
    template <class T = Object>
    void LoadAsync(const std::string& path, const LoadedAction& loadAction) {
        LoadAsync<T>(path, EnumResLoadType::Default, loadAction);
    }

    /// Loads synchronously on the next frame, and calls back on the one after (the same, if it was loaded already).
    void LoadDeferred(const std::string& path, const LoadedAction& loadedAction);

    /// Clones a scene object, a component (with its object) or a material. With an action the clone goes there, and the
    /// result is empty.
    static Ref<Object> Instantiate(const Ref<Object>& obj, const LoadedAction& loadedAction = {});
    static Ref<SceneObject> LoadInstance(const Ref<SceneObject>& obj);
    Ref<Object> LoadInstance(const std::string& path);
    void LoadDeferredInstance(const std::string& path, const LoadedAction& loadedAction);
    void LoadAsyncInstance(const std::string& path, const LoadedAction& loadedAction,
                           const ProgressAction& progressAction = {});

    /// Finds or makes the path's record and counts the request. Null for an empty path, of which the action hears.
    std::shared_ptr<AssetInfo> GetAssetInfo(const std::string& path, AssetType type, EnumResLoadType source,
                                            const LoadedAction& loadedAction = {});

    /// Forgets every record. The assets themselves stay until they are unloaded.
    void DestroyAllRes();

    void RecordDownloadAsset(const Message& message);
    /// Destroys every downloaded asset that was recorded.
    void ClearAllDownloadAsset();
    std::string GetAllDownloadAssetTip() const;
    /// How many of the records refer to the asset.
    int CountDownloadRecords(const Object& asset) const;

private:
    using DownloadsByUrl = OrderedMap<std::string, std::vector<Ref<Object>>>;

    std::map<std::string, std::shared_ptr<AssetInfo>> assetInfos;
    OrderedMap<const std::type_info*, DownloadsByUrl> downloads;
    EnumResLoadType defaultSource = EnumResLoadType::Resources;
    Scope loads;
};

}  // namespace KavriFramework
