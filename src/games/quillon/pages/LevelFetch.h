#pragma once

#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/server/HttpReply.h"

namespace QuillonApp {

/// Gets what the current level still lacks while the player waits behind the loading page. It tells the player itself
/// when that fails or takes too long.
class LevelFetch : public Owner {
public:
    static constexpr Seconds kPatience = 30;

    /// `ready` runs once all files are there: inside the call when they already are. A second start keeps the first
    /// one's deadline.
    void Start(Action ready);

private:
    void Proceed();
    void OnPostcardInfo(const HttpReply& reply, StyleType style, int level);
    void Download(const MapPtr& map);
    void OnDownloaded(const MapPtr& map, const DownloadCollection::CollectionPtr& files);
    bool IsWaiting() const;
    void End();
    void Fail();
    void CancelLevelPanelPopupDownload();

    Action onReady;
    GameMapDownloader::DownloadItems downloads;
};

}  // namespace QuillonApp
