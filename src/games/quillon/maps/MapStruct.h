#pragma once

#include <memory>

#include "framework/http/DownloadCollection.h"
#include "games/quillon/data/GameEnums.h"
#include "games/quillon/maps/MusicData.h"
#include "games/quillon/server/RequestStruct.h"

namespace Kiln {
class AudioClip;
class Texture;
}  // namespace Kiln

namespace QuillonApp {

/// The postcard that a level rewards, fetched ahead so that it can be revealed at once.
struct PreloadPostcard {
    bool NeedRequest() const { return postcardId > 0 && !(info && info->beat && !info->beat->snippetUrl.empty()); }
    bool NeedDownloadResource() const { return postcardId > 0 && !(clip && texture); }

    std::int64_t postcardId = 0;  ///< 0 or less: the level has none.
    Ref<AudioClip> clip;
    Ref<Texture> texture;
    std::optional<RequestStruct::HttpPostcardInfoResponse> info;
};

/// All that is needed to play one level. The map store destroys its clips and picture when it lets go of it.
struct MapStruct {
    MapStruct(StyleType style, int level, int mapid, std::int64_t rewardPostcard = 0)
        : style(style), level(level), mapid(mapid), rewardPostcard(rewardPostcard), pcInfo{rewardPostcard} {}

    bool IsAllLoad() const { return quillo && audio && !pcInfo.NeedDownloadResource(); }

    /// Takes what it still lacks from a finished `GameMapDownloader::RealDownloadLevelMap`, and destroys the other
    /// files. False when the download failed, or its song text is unreadable or has no lines.
    bool FillFrom(const DownloadCollection::CollectionPtr& collection);
    bool FillFrom(const DownloadCollection::DownloadItems& items);

    /// What to download for its present map: the audio and the song text, then the postcard's picture and snippet if
    /// it still needs them.
    DownloadCollection::DownloadItems ListFiles() const;

    /// Destroys its clips and picture.
    void Release();

    StyleType style;
    int level;
    int mapid;  ///< 0 or less: not chosen yet.
    std::int64_t rewardPostcard;
    PreloadPostcard pcInfo;
    std::shared_ptr<MusicData> quillo;
    Ref<AudioClip> audio;
    std::string beats;
    std::string beatsName;
};

using MapPtr = std::shared_ptr<MapStruct>;

}  // namespace QuillonApp
