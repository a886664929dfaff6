#include "framework/resources/ResManager.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/resources/AssetPackageManager.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Sprite.h"

namespace KavriFramework {
namespace {

constexpr std::string_view kTag = "ResManager";

bool IsBuiltIn(EnumResLoadType source) {
    return source == EnumResLoadType::Default || source == EnumResLoadType::Resources;
}

Ref<Object> CloneOf(const Ref<Object>& original) {
    if (const auto object = original.As<SceneObject>()) return object->Clone();
    if (const auto material = original.As<Material>()) return material->Clone();
    if (const auto component = original.As<Component>()) {
        const auto components = component->Host().Components();
        const auto place = std::ranges::find(components, component.Get()) - components.begin();
        return component->Host().Clone()->Components()[static_cast<std::size_t>(place)];
    }
    return nullptr;
}

template <class... T>
std::optional<Ref<Object>> HeldObject(const std::any& content) {
    std::optional<Ref<Object>> held;
    ((content.type() == typeid(Ref<T>) ? void(held = std::any_cast<Ref<T>>(content)) : void()), ...);
    return held;
}

template <class... T>
std::string NameOf(const Ref<Object>& asset) {
    std::string name;
    ((asset.As<T>() ? void(name = asset.As<T>()->Name()) : void()), ...);
    return name;
}

/// Makes no clone for an action whose owner has gone in the meantime: no one would destroy it.
ResManager::LoadedAction CloningFor(const ResManager::LoadedAction& loadedAction) {
    return [loadedAction, wasGiven = static_cast<bool>(loadedAction)](const Ref<Object>& asset) {
        if (loadedAction || !wasGiven) ResManager::Instantiate(asset, loadedAction);
    };
}

}  // namespace

Ref<Object> ResManager::AssetInfo::AssetObjectTarget() {
    if (!IsLoaded()) ResourcesLoad();
    return ObjectTarget;
}

void ResManager::AssetInfo::ResourcesLoad() {
    Guard(
        [&] {
            if (IsBuiltIn(ResLoadType)) ObjectTarget = Resources::Library().Load(Path, AssetType);
            if (ResLoadType == EnumResLoadType::AssetPackage)
                ObjectTarget = AssetPackageManager::LoadAssetSync(Path, AssetType);
            if (!IsLoaded()) Log::Error(EnumName(ResLoadType) + " Load Failure! Path:" + Path);
        },
        [](const Failure& failure) {
            Log::Error("SingletonException: " + failure.type + ": " + failure.message + "\n" + failure.stack);
        });
}

void ResManager::AssetInfo::DestroyRef() {
    ObjectTarget = nullptr;
    RefCount = 0;
}

Task<> ResManager::AssetInfo::GetAsyncObject(std::shared_ptr<AssetInfo> info, LoadedAction loadedAction,
                                             ProgressAction progress) {
    if (!info->IsLoaded()) {
        const bool isBuiltIn = IsBuiltIn(info->ResLoadType);
        if (!isBuiltIn && info->ResLoadType != EnumResLoadType::AssetPackage) co_return;
        const auto request =
            isBuiltIn ? Resources::LoadAsync(info->Path) : AssetPackageManager::LoadAssetAsync(info->Path);
        while (!request->IsDone()) {
            progress(request->Progress());
            co_await NextFrame();
        }
        info->ObjectTarget = request->AssetObject();
    }
    loadedAction(info->ObjectTarget);
}

Task<> ResManager::AssetInfo::GetDeferredObject(std::shared_ptr<AssetInfo> info, LoadedAction loadedAction) {
    co_await NextFrame();
    if (!info->IsLoaded()) {
        info->ResourcesLoad();
        co_await NextFrame();
    }
    loadedAction(info->ObjectTarget);
}

bool ResManager::Init(const std::any& parameter) {
    if (!TreeNode::Init(parameter)) return false;
    DisposeOrder = EITreeNodeDisposeOrder::ResManager;
    assetInfos.clear();
    GetMessageCenter()->AddListener(RECORD_DOWNLOAD_ASSET_KEY, {this, &ResManager::RecordDownloadAsset}, true);
    return true;
}

bool ResManager::Dispose(bool isForceClearAll) {
    loads.Renew();
    DestroyAllRes();
    defaultSource = EnumResLoadType::Default;
    ClearAllDownloadAsset();
    return TreeNode::Dispose(isForceClearAll);
}

void ResManager::LoadDeferred(const std::string& path, const LoadedAction& loadedAction) {
    if (auto info = GetAssetInfo(path, {}, EnumResLoadType::Default, loadedAction))
        loads.StartRoutine(AssetInfo::GetDeferredObject(std::move(info), loadedAction));
}

Ref<Object> ResManager::Instantiate(const Ref<Object>& obj, const LoadedAction& loadedAction) {
    if (!obj) {
        Log::Error("Error:null Resources load return _retObj.  资源路径引用为Null");
        return nullptr;
    }
    Ref<Object> clone = CloneOf(obj);
    if (!clone) {
        Log::Error("Error:null Instantiate _retObj.");
        return nullptr;
    }
    if (!loadedAction) return clone;
    loadedAction(clone);
    return nullptr;
}

Ref<SceneObject> ResManager::LoadInstance(const Ref<SceneObject>& obj) {
    return obj->Clone();
}

Ref<Object> ResManager::LoadInstance(const std::string& path) {
    return Instantiate(Load(path));
}

void ResManager::LoadDeferredInstance(const std::string& path, const LoadedAction& loadedAction) {
    LoadDeferred(path, CloningFor(loadedAction));
}

void ResManager::LoadAsyncInstance(const std::string& path, const LoadedAction& loadedAction,
                                   const ProgressAction& progressAction) {
    LoadAsync(path, defaultSource, CloningFor(loadedAction), progressAction);
}

std::shared_ptr<ResManager::AssetInfo> ResManager::GetAssetInfo(const std::string& path, AssetType type,
                                                                EnumResLoadType source,
                                                                const LoadedAction& loadedAction) {
    if (path.empty()) {
        Log::Error("Error:null path name.");
        loadedAction(nullptr);
        return nullptr;
    }
    std::shared_ptr<AssetInfo>& info = assetInfos[path];
    if (!info) {
        info = std::make_shared<AssetInfo>(
            AssetInfo{source == EnumResLoadType::Default ? defaultSource : source, nullptr, type, path});
    }
    ++info->RefCount;
    return info;
}

void ResManager::DestroyAllRes() {
    for (const auto& [path, info] : assetInfos) info->DestroyRef();
    assetInfos.clear();
}

void ResManager::RecordDownloadAsset(const Message& message) {
    const auto asset = HeldObject<Object, Texture, Sprite, AudioClip>(message.Content);
    if (!asset) return DebugManager::LogError("RecordDownloadAsset() message content is not an engine object", kTag);
    const Object* object = asset->Get();
    if (!object) return DebugManager::Log("RecordDownloadAsset() asset is null", kTag);

    auto& recorded = downloads[&typeid(*object)][message.GetParamSafeAt<std::string>(0).value_or("")];
    if (std::ranges::find(recorded, *asset) == recorded.end()) recorded.push_back(*asset);
}

int ResManager::CountDownloadRecords(const Object& asset) const {
    const auto byType = downloads.find(&typeid(asset));
    if (byType == downloads.end()) return 0;
    int count = 0;
    for (const auto& [url, assets] : byType->second) {
        count += static_cast<int>(
            std::ranges::count_if(assets, [&](const Ref<Object>& each) { return each.Get() == &asset; }));
    }
    return count;
}

void ResManager::ClearAllDownloadAsset() {
    for (const auto& [type, byUrl] : downloads) {
        for (const auto& [url, assets] : byUrl) std::ranges::for_each(assets, Destroy);
    }
    downloads.clear();
}

std::string ResManager::GetAllDownloadAssetTip() const {
    std::string tip;
    for (const auto& [type, byUrl] : downloads) {
        int count = 0;
        std::string lines;
        for (const auto& [url, assets] : byUrl) {
            const int countBefore = count;
            for (const Ref<Object>& asset : assets) {
                if (!asset) continue;
                ++count;
                lines += fmt::format("{}{} ", NameOf<Texture, Sprite, AudioClip>(asset), asset->InstanceId());
            }
            if (count > countBefore) lines += url + "\n";
        }
        tip += fmt::format("{} count:{}\n{}{}", ShortTypeName(*type), count, lines, count > 0 ? "\n" : "");
    }
    return tip;
}

}  // namespace KavriFramework
