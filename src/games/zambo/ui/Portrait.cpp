/*
 * Shows a downloaded picture in the image beside it, with the default portrait until the picture
 * arrives, and owns the texture it downloaded.
 */
#include "games/zambo/ui/Portrait.h"

#include "games/zambo/game/ZamboNet.h"
#include "games/zambo/ui/ResCacher.h"

namespace Zambo {

void Portrait::Load(const std::string& url, DownloadTag unique) {
    Clear();
    const auto net = ZamboNet::Instance();
    if (!net || url.empty()) return;
    const auto show = [this, download = wantedDownload](bool success, const Ref<Texture>& texture) {
        // Two loads in a row get, say, numbers 1 and 2; an answer for 1 no longer matches, so its
        // texture is destroyed unseen.
        if (!success || download != wantedDownload) return Destroy(texture);
        downloaded = texture;
        GetComponent<RawImage>()->SetTexture(texture);
    };
    net->DownloadPortrait(url, {this, show}, std::move(unique), GetComponent<RawImage>()->DrawnSize());
}

void Portrait::Clear() {
    ++wantedDownload;
    // Only the downloaded texture is destroyed; the default one belongs to `ResCacher`.
    Destroy(std::exchange(downloaded, nullptr));
    GetComponent<RawImage>()->SetTexture(ResCacher::Ins()->DefaultPortraitTexture);
}

}  // namespace Zambo
