/*
 * Hands out portraits by URL. A miss returns null and starts a download; when the texture arrives
 * it is stored and `onArrived` is raised, so that callers can ask again. A URL stays in
 * `DownloadUrlToUniqueDic` from just before its request until its reply, which keeps repeated asks
 * from starting a second download.
 */
#include "lobby/rank/PortraitCache.h"

#include "framework/http/QueuedHttpManager.h"
#include "platform/engine/render/Texture.h"

namespace AssetsLobbyCoreApp {

Ref<Texture> PortraitCache::Get(const std::string& url) {
    if (url.empty()) return nullptr;
    if (const Ref<Texture> cached = UrlAndPortraitCache.Find(url, drawn)) return cached;
    // The rows ask at every redraw, which every portrait's arrival brings.
    if (!asking.IsDue(url) || !DownloadUrlToUniqueDic.emplace(url, "").second) return nullptr;

    const std::string id = QueuedHttpManager::Instance()->DownloadImage(
        url,
        [cache = Ref(this), url](bool, const Ref<Texture>& texture, const DownloadFailure& failure, const std::any&) {
            // A reply that finds the cache gone has to destroy the texture, which would otherwise
            // have no owner.
            cache ? cache->OnDownloadFinish(url, texture, failure.isRefused) : Destroy(texture);
        },
        {.drawn = drawn});
    // If the reply has already come, it has erased the entry, and writing the id without looking
    // would bring it back.
    if (const auto pending = DownloadUrlToUniqueDic.find(url); pending != DownloadUrlToUniqueDic.end())
        pending->second = id;
    return nullptr;
}

void PortraitCache::OnDownloadFinish(const std::string& url, const Ref<Texture>& texture, bool isRefused) {
    DownloadUrlToUniqueDic.erase(url);
    if (!texture) return asking.AfterFailure(url, isRefused);
    asking.AfterSuccess(url);
    UrlAndPortraitCache.Keep(url, texture, drawn);
    onArrived();
}

void PortraitCache::ReleaseUnused(FunctionRef<bool(const std::string& url)> isInUse) {
    UrlAndPortraitCache.Release(isInUse);
}

void PortraitCache::Clear() {
    RenewLife();
    UrlAndPortraitCache.Clear();
    asking.Reset();
    const auto client = ITreeNodeExtend::FindNode<QueuedHttpManager>();
    // The loop walks a map that was moved out, so a reply raised during a cancellation can't
    // change it.
    for (const auto& [url, id] : std::exchange(DownloadUrlToUniqueDic, {})) {
        if (client) client->CancelRequest(id);
    }
}

}  // namespace AssetsLobbyCoreApp
