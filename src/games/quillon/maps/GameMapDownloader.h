#pragma once

#include <map>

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

    /// Loads a level in the background, its postcard's info first. The record is stored inside the call.
    void PreloadingPostcard(StyleType style, int levelId, int mapid);
    /// Downloads a level's files again and again while the network fails them. A file that arrives but cannot be used
    /// ends the preload once it has been asked for as often as a group asks for a file, with the same growing pauses.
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
    MapPtr Store(StyleType style, int level, int mapId, std::int64_t rewardPostcard);
    void InitMapsFinish(const std::vector<MapPtr>& maps, const DownloadCollection::CollectionPtr& collection);
    void OnPreLoadPostcardInfoComplete(StyleType style, int level, const HttpReply& reply);
    /// `round` counts the downloads in a row whose song text arrived but could not be read.
    void DownloadMapRound(StyleType style, int levelId, int mapId, int round);
    void LoadNextMapFinish(StyleType style, int level, int mapId, int round,
                           const DownloadCollection::CollectionPtr& collection);
    Task<> PreloadAgainSoon(StyleType style, int level, int mapId, int round);
    void ChangeMusicFinish(const MapPtr& map, const DownloadCollection::CollectionPtr& collection);
    std::vector<std::string> Cached(StyleType style, std::string MapStruct::* text) const;

    std::map<StyleType, std::map<int, MapPtr>> mapInfos;
    bool initSuccess = false;
    MapPtr changeMusicMap;
    std::vector<MapPtr> earlierChanges;  ///< Kept, since the level may still be playing one of them.
    Action changeMusicFinishAct;
};

}  // namespace QuillonApp
