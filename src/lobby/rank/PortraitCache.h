#pragma once

#include <map>
#include <string>

#include "framework/http/AskingAgain.h"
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

    /// Empty until it has arrived; asking starts the download. After a failure of the network, asking downloads it
    /// again only as `AskingAgain` allows, and after a refusal of the picture itself not at all, until `Clear`.
    Ref<Texture> Get(const std::string& url);

    void ReleaseUnused(FunctionRef<bool(const std::string& url)> isInUse);

    /// Releases every texture, cancels every download and forgets the failures.
    void Clear();

    Action onArrived;

private:
    /// `isRefused`: the picture itself was refused (`IsRefusal`), which asking again would only meet again.
    void OnDownloadFinish(const std::string& url, const Ref<Texture>& texture, bool isRefused);

    PictureCache UrlAndPortraitCache;
    std::map<std::string, std::string> DownloadUrlToUniqueDic;  ///< To the request's id, once that is known.
    AskingAgainByAddress asking;
    PictureSize drawn;
};

}  // namespace AssetsLobbyCoreApp
