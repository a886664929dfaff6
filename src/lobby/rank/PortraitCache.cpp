#include "lobby/rank/PortraitCache.h"

#include "framework/http/QueuedHttpManager.h"
#include "platform/engine/render/Texture.h"

namespace AssetsLobbyCoreApp {

Ref<Texture> PortraitCache::Get(const std::string& url) {
    if (url.empty()) return nullptr;
    const auto cached = UrlAndPortraitCache.find(url);
    if (cached != UrlAndPortraitCache.end() && cached->second) return cached->second;
    if (!DownloadUrlToUniqueDic.emplace(url, "").second) return nullptr;

    const std::string id = QueuedHttpManager::Instance()->DownloadImage(
        url, [cache = Ref(this), url](bool, const Ref<Texture>& texture, const std::string&, const std::any&) {
            cache ? cache->OnDownloadFinish(url, texture) : Destroy(texture);
        });
    if (const auto pending = DownloadUrlToUniqueDic.find(url); pending != DownloadUrlToUniqueDic.end())
        pending->second = id;
    return nullptr;
}

void PortraitCache::OnDownloadFinish(const std::string& url, const Ref<Texture>& texture) {
    DownloadUrlToUniqueDic.erase(url);
    if (!texture) return;
    Destroy(std::exchange(UrlAndPortraitCache[url], texture));
    onArrived();
}

void PortraitCache::ReleaseUnused(FunctionRef<bool(const std::string& url)> isInUse) {
    std::erase_if(UrlAndPortraitCache, [&](const auto& entry) {
        if (isInUse(entry.first)) return false;
        Destroy(entry.second);
        return true;
    });
}

void PortraitCache::Clear() {
    RenewLife();
    ReleaseUnused([](const std::string&) { return false; });
    const auto client = ITreeNodeExtend::FindNode<QueuedHttpManager>();
    for (const auto& [url, id] : std::exchange(DownloadUrlToUniqueDic, {})) {
        if (client) client->CancelRequest(id);
    }
}

}  // namespace AssetsLobbyCoreApp
