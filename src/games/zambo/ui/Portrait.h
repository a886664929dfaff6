#pragma once

#include "framework/http/HttpCommon.h"
#include "games/zambo/ui/Panels.h"
#include "platform/engine/canvas/RawImage.h"

namespace Zambo {

/// A player's picture on the raw image beside it. It owns the picture that it has downloaded, and destroys that when it
/// is replaced or arrives too late; the default portrait is shared.
class Portrait final : public Component {
public:
    /// The one that serves `image`.
    static Ref<Portrait> Of(const RawImage& image) { return image.Host().GetOrAddComponent<Portrait>(); }

    /// Shows the default portrait until the picture has arrived, and for good when that fails.
    void Load(const std::string& url, DownloadTag unique = {});

    /// Back to the default portrait; a picture still on its way is no longer wanted.
    void Clear();

    void OnDestroy() override { Destroy(downloaded); }

private:
    Ref<Texture> downloaded;
    int wantedDownload = 0;
};

}  // namespace Zambo
