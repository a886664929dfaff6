#pragma once

#include <map>
#include <string>

#include "framework/resources/PictureCache.h"
#include "lobby/Namespaces.h"
#include "platform/base/Delegate.h"
#include "platform/base/FunctionRef.h"

namespace Kiln {
class Texture;
}

namespace AssetsLobbyCoreApp {

/// Owns one texture for each portrait URL, and keeps at most one download of each in flight. Main thread only.
class PortraitCache final : public Owner {
public:
    /// The size in pixels at which the rows draw a portrait, which no portrait is decoded larger than.
    void SetDrawnSize(PictureSize size) { drawn = size; }

    /// Empty until it has arrived; asking starts the download, also again after a failure.
    Ref<Texture> Get(const std::string& url);

    void ReleaseUnused(FunctionRef<bool(const std::string& url)> isInUse);

    /// Releases every texture and cancels every download.
    void Clear();

    Action onArrived;

private:
    void OnDownloadFinish(const std::string& url, const Ref<Texture>& texture);

    PictureCache UrlAndPortraitCache;
    std::map<std::string, std::string> DownloadUrlToUniqueDic;  ///< To the request's id, once that is known.
    PictureSize drawn;
};

}  // namespace AssetsLobbyCoreApp
