#pragma once

#include <map>

#include "framework/http/AskingAgain.h"
#include "games/quillon/maps/MapStruct.h"
#include "games/quillon/server/HttpReply.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// Downloads maps and keeps them in memory, by style and level. Its downloads are cancelled when it ends.
class GameMapDownloader final : public MonoSingle<GameMapDownloader> {
public:
    using DownloadItems = DownloadCollection::DownloadItems;
    using FinishHandler = DownloadCollection::FinishHandler;

    /// The start-up's last step, which ends with the status `Success` or `Fail`.
    void PreLoadingInitializeGuideLevel();
    /// Whether that step has downloaded guide maps.
    bool IsInitSuccess() const { return initSuccess; }

    /// Loads a level in the background, its postcard's info first. The record is stored inside the call. A screen
    /// calls it when the player comes to it, which lets the level's files be asked for anew (`PreloadingMap`).
    void PreloadingPostcard(StyleType style, int levelId, int mapid);
    /// Downloads a level's files. While the network fails them, they are asked for again as `AskingAgain` allows, and
    /// then not until the next call. A file refused for itself ends the preload at once; a song text that arrives but
    /// cannot be read, once it has been read as often as a group asks for a file, with the same growing pauses.
    void PreloadingMap(StyleType style, int levelId, int mapId);

    /// Gives the record a map of the style's table, unless it has one. False, with an error line, when none is left.
    bool SettleMapId(MapStruct& ms, bool isChangeMusic = false);
    /// Settles the id and downloads. When that fails, the list is empty and `finish` never runs.
    DownloadItems DownloadLevelMap(const MapPtr& ms, FinishHandler finish, bool isChangeMusic = false);
    /// Downloads the record's present map. `finish` hands the files to `MapStruct::FillFrom`.
    DownloadItems RealDownloadLevelMap(const MapPtr& ms, FinishHandler finish);

    /// Fetches another song for the style's current level. `act` runs once, after a toast if that failed.
    void ReplaceCurrentLevel(StyleType style, Action act);

    /// Null when there is no record. With `changeMusic`, the other song if it has arrived.
    MapPtr GetCurrentLevel(StyleType style, bool changeMusic = false) const;
    MapPtr GetLevel(StyleType style, int level) const;
    MapPtr GetAppointStyle(StyleType style, int level) const { return GetLevel(style, level); }

    /// The style has no such level.
    bool IsStyleLevelOver(StyleType style, int level) const;
    bool IsStyleLevelDownloadSuccess(StyleType style) const;

    /// Lets go of the style's oldest record when it holds more than three.
    void PassCurrentLevel(StyleType style);

    bool CachedMapID(int mapId) const;
    std::vector<std::string> CachedMusicName(StyleType style) const;
    std::vector<std::string> CachedUUID(StyleType style) const;

    void Dispose() override;

private:
    /// How one level's preload asks again, and its wait for that.
    struct Preload {
        AskingAgain asking;
        Routine again;
    };

    /// Forgets the level's failures, as a screen that asks for it anew.
    void AskAnew(StyleType style, int level);
    void PreloadPostcardAndMap(StyleType style, int levelId, int mapid);
    MapPtr Store(StyleType style, int level, int mapId, std::int64_t rewardPostcard);
    void InitMapsFinish(const std::vector<MapPtr>& maps, const DownloadCollection::CollectionPtr& collection);
    void OnPreLoadPostcardInfoComplete(StyleType style, int level, const HttpReply& reply);
    /// `round` counts the downloads in a row whose song text arrived but could not be read.
    void DownloadMapRound(StyleType style, int levelId, int mapId, int round);
    void LoadNextMapFinish(StyleType style, int level, int mapId, int round,
                           const DownloadCollection::CollectionPtr& collection);
    /// After a failure of the network, as the level's `AskingAgain` allows.
    void AskAgainLater(const MapStruct& map, const DownloadCollection::CollectionPtr& collection);
    void DownloadMapRoundAfter(Seconds pause, StyleType style, int level, int mapId, int round);
    Task<> DownloadMapRoundLater(Seconds pause, StyleType style, int level, int mapId, int round);
    void ChangeMusicFinish(const MapPtr& map, const DownloadCollection::CollectionPtr& collection);
    std::vector<std::string> Cached(StyleType style, std::string MapStruct::* text) const;

    std::map<StyleType, std::map<int, MapPtr>> mapInfos;
    std::map<std::pair<StyleType, int>, Preload> preloads;
    bool initSuccess = false;
    MapPtr changeMusicMap;
    std::vector<MapPtr> earlierChanges;  ///< Kept, since the level may still be playing one of them.
    Action changeMusicFinishAct;
};

}  // namespace QuillonApp
