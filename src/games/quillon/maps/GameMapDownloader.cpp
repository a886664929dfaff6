/*
 * Keeps a table of level records by style and level, and fills them by download. A preload runs
 * from `DownloadMapRound` to `LoadNextMapFinish`, which fills the record, gives up, or plans
 * another round after a pause. Those callbacks carry the style and level instead of the record and
 * look it up again, because the table may have let it go in the meantime. Guide levels are fetched
 * together as a step of the start-up. A song fetched in exchange for the current one is held
 * outside the table until `Dispose`.
 */
#include "games/quillon/maps/GameMapDownloader.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/server/GameDownloads.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/startup/StartupChain.h"
#include "games/quillon/view/GameHelper.h"
#include "platform/base/Guard.h"
#include "platform/net/Url.h"

namespace QuillonApp {
namespace {

using CollectionPtr = DownloadCollection::CollectionPtr;
using Status = InGameResourcesInitializedStatus;

// Counted in: a player who enters at guide level 2 gets levels 2 and 3.
constexpr int kLastGuideLevel = 3;
constexpr int kGuideDownloadsAtOnce = 2;
// Counted for each style by itself.
constexpr std::size_t kMostKeptMaps = 3;
/// As often as a group asks for a file.
constexpr int kSongReadings = 3;
constexpr int kChangeFailedText = 94;

/// The map stays unloaded, as after a failure of the network, until a page asks for it again.
void GiveUpPreload(const MapStruct& map, std::string_view reason) {
    DebugManager::LogError(fmt::format("The map of style {} level {} has {}: it is not preloaded again",
                                       EnumName(map.style), map.level, reason));
}

void LogNoMap(const char* operation, const MapStruct& map) {
    DebugManager::LogError(fmt::format("[{}], 找不到关卡地图,style = {}, level = {}的mapid = {}", operation,
                                       EnumName(map.style), map.level, map.mapid));
}

}  // namespace

void GameMapDownloader::PreLoadingInitializeGuideLevel() {
    const auto levels = LevelConfigHelper::Ins();
    const LevelInfos* current = GameDataHander::Ins()->CurEnterLevel();
    // Without a current level the row is null too, so "no level" and "not a guide level" end the
    // step alike, as a success.
    const LevelConfigle* row = current ? levels->GetLevelConfigle(current->styleType, current->LevelId) : nullptr;
    if (!row || !row->IsGuide()) return StartupChain::Send(Status::Success, "非引导关卡，不用预下载");

    std::vector<MapPtr> maps;
    DownloadItems items;
    for (int level = current->LevelId; level <= kLastGuideLevel; ++level) {
        // The reward postcard is passed as 0 so that `ListFiles` gives exactly two files for each
        // map, which `InitMapsFinish` relies on. `Store` also replaces what an earlier attempt
        // left, so a retry begins with empty records.
        const MapPtr map = Store(current->styleType, level, levels->GetMapID(current->styleType, level), 0);
        // One level without a map fails the whole step before any download has begun. The handler
        // passed to `Fail` is this method, so a retry goes through all the levels again.
        if (map->mapid <= 0) {
            StartupChain::Fail({this, &GameMapDownloader::PreLoadingInitializeGuideLevel}, "引导关卡地图有误");
            return LogNoMap("LoadingInitializedMaps", *map);
        }
        const MapAddresses files = levels->SetMapUrl(map->style, map->mapid);
        DebugManager::Log(fmt::format("style = {}, level = {}, mapUrl = {}, audioUrl = {}, beats = {}, beatsName = {}",
                                      EnumName(map->style), level, LoggedAddress(files.mapUrl),
                                      LoggedAddress(files.audioUrl), LoggedAddress(files.beats),
                                      Strings::Excerpt(files.beatsName)));
        maps.push_back(map);
        std::ranges::copy(map->ListFiles(), std::back_inserter(items));
    }
    // The callback holds the records themselves, in the order of their files, so that each can be
    // matched with its own pair.
    GameDownloads::Ins()->Parallel(
        items, kGuideDownloadsAtOnce,
        {this, [this, maps](const CollectionPtr& collection) { InitMapsFinish(maps, collection); }},
        StartupChain::UpdateProgress);
}

void GameMapDownloader::InitMapsFinish(const std::vector<MapPtr>& maps, const CollectionPtr& collection) {
    // A null collection counts as a failure.
    initSuccess = collection && collection->IsAllSuccess(true);
    if (initSuccess) {
        const DownloadItems& items = collection->DownloadList();
        // Files lie in the order in which they were listed, audio then song text: map 0 owns items
        // 0 and 1, map 1 owns items 2 and 3. `&=` does not stop at the first failure, so each map
        // still takes or destroys its own files.
        for (std::size_t index = 0; index < maps.size(); ++index)
            initSuccess &= maps[index]->FillFrom(DownloadItems{items.at(2 * index), items.at(2 * index + 1)});
    }
    // The list is empty when a guide level lies past `kLastGuideLevel`, for example 4: the loop
    // added nothing, so the start-up goes on even if `initSuccess` is false.
    if (initSuccess || maps.empty())
        StartupChain::Send(Status::Success);
    else
        StartupChain::Fail({this, &GameMapDownloader::PreLoadingInitializeGuideLevel}, "初始化引导关卡地图失败");
}

// The failures are forgotten here and not in `PreloadPostcardAndMap`, since `LoadNextMapFinish`
// calls that one too and must not grant itself fresh tries.
void GameMapDownloader::PreloadingPostcard(StyleType style, int levelId, int mapid) {
    AskAnew(style, levelId);
    PreloadPostcardAndMap(style, levelId, mapid);
}

// Creates the entry on the first call. Stopping the planned round keeps it from starting a second
// download beside the one that the caller is about to start. A download that is already running is
// not stopped.
void GameMapDownloader::AskAnew(StyleType style, int level) {
    Preload& preload = preloads[{style, level}];
    preload.asking.Reset();
    preload.again.Stop();
}

void GameMapDownloader::PreloadPostcardAndMap(StyleType style, int levelId, int mapid) {
    const LevelConfigle* row = LevelConfigHelper::Ins()->GetLevelConfigle(style, levelId);
    if (!row) return;
    // An existing record keeps its own map id; `mapid` counts only when a new one is made. The
    // record has to be in the table before the request goes out, because the reply looks for it
    // there.
    MapPtr map = GetLevel(style, levelId);
    if (!map) map = Store(style, levelId, mapid, row->RewardPostcard);
    // Either the level has no postcard or its info is already here, so the files can be fetched at
    // once.
    if (!map->pcInfo.NeedRequest()) return DownloadMapRound(style, levelId, mapid, 1);

    QuilloHttpHelper::Ins()->GetPostcardInfo(
        map->rewardPostcard,
        {this, [=, this](const HttpReply& reply) { OnPreLoadPostcardInfoComplete(style, levelId, reply); }});
}

// Goes on to the files only once the info is usable. Without it, `ListFiles` would list a snippet
// with an empty address. The preload then rests until the level is asked for again.
void GameMapDownloader::OnPreLoadPostcardInfoComplete(StyleType style, int level, const HttpReply& reply) {
    const MapPtr map = GetLevel(style, level);
    if (!map) return;
    if (reply.success) {
        // A reply that cannot be read is logged and leaves the info as it was, so `NeedRequest`
        // stays true below.
        Guard([&] { map->pcInfo.info = reply.Read<RequestStruct::HttpPostcardInfoResponse>(); },
              [&](const Failure& failure) {
                  DebugManager::LogError(
                      fmt::format("预下载明信片数据异常, result = {}, serverTime = {}, ex = {}\nStacktrace = {}",
                                  Strings::Excerpt(reply.data), reply.serverTime, failure.message, failure.stack));
              });
    } else {
        DebugManager::Log(fmt::format("预下载明信片数据失败, result = {}, serverTime = {}",
                                      Strings::Excerpt(reply.data), reply.serverTime));
    }
    // Even after a failure, another request may have brought the info.
    if (!map->pcInfo.NeedRequest()) DownloadMapRound(style, level, map->mapid, 1);
}

void GameMapDownloader::PreloadingMap(StyleType style, int levelId, int mapId) {
    AskAnew(style, levelId);
    DownloadMapRound(style, levelId, mapId, 1);
}

void GameMapDownloader::DownloadMapRound(StyleType style, int levelId, int mapId, int round) {
    const LevelConfigle* row = LevelConfigHelper::Ins()->GetLevelConfigle(style, levelId);
    if (!row) return;
    MapPtr map = GetLevel(style, levelId);
    // For a style without records the caller's id is dropped, and `SettleMapId` then picks one
    // from the level table. The check is made before `Store` adds the style, so it sees the table
    // as it was.
    if (!map) map = Store(style, levelId, mapInfos.contains(style) ? mapId : -1, row->RewardPostcard);
    // The order matters: a loaded record returns before its id could be changed, and the id must
    // be settled before `ListFiles` builds addresses and names from it.
    if (map->IsAllLoad() || !SettleMapId(*map)) return;

    // `chosen` is the id after settling, which may differ from `mapId`. It lets a record that is
    // gone by the end be made again for the same map.
    RealDownloadLevelMap(map, {this, [=, this, chosen = map->mapid](const CollectionPtr& collection) {
                                   LoadNextMapFinish(style, levelId, chosen, round, collection);
                               }});
}

void GameMapDownloader::LoadNextMapFinish(StyleType style, int level, int mapId, int round,
                                          const CollectionPtr& collection) {
    const MapPtr map = GetLevel(style, level);
    if (!map) {
        DebugManager::LogError(
            fmt::format("LoadNextMapFinish, style = {}, level = {}, mapid = {}", EnumName(style), level, mapId));
        // No record is left to own these files, so they are destroyed here before the level is
        // loaded from the start.
        collection->Clear();
        return PreloadPostcardAndMap(style, level, mapId);
    }
    // Both questions are asked before `FillFrom`, which clears the files when it fails.
    const bool hasArrived = collection->IsAllSuccess(false);
    const bool hasRefusedFile =
        std::ranges::any_of(collection->DownloadList(), &DownloadCollection::DownloadData::IsRefused);
    if (map->FillFrom(collection)) return preloads[{style, level}].asking.Reset();
    // Tested before the network case, so that a refused file is not asked for again as if the
    // connection had failed.
    if (hasRefusedFile) return GiveUpPreload(*map, "a file that was refused");
    if (!hasArrived) return AskAgainLater(*map, collection);
    // All files are here, so it was the song text that `FillFrom` turned down. Rounds 1 and 2 lead
    // to another download, and a failure in round 3 ends the preload.
    if (round >= kSongReadings) return GiveUpPreload(*map, "a song text that cannot be read");
    // A bad song text arrives without the pauses that space out the attempts of a failing download.
    DownloadMapRoundAfter(DownloadCollection::PauseAfterRefusal(round), style, level, mapId, round + 1);
}

void GameMapDownloader::AskAgainLater(const MapStruct& map, const CollectionPtr& collection) {
    // No value means that the level's tries are used up. Otherwise the next download starts at
    // round 1 again, because a network failure breaks the row of unreadable texts that `round`
    // counts.
    const std::optional<Seconds> pause = preloads[{map.style, map.level}].asking.AfterFailure(collection);
    if (pause) return DownloadMapRoundAfter(*pause, map.style, map.level, map.mapid, 1);
    DebugManager::Log(
        fmt::format("The map of style {} level {} failed {} times as the network does: it is not "
                    "preloaded again until a page asks for it",
                    EnumName(map.style), map.level, AskingAgain::kMostTries));
}

void GameMapDownloader::DownloadMapRoundAfter(Seconds pause, StyleType style, int level, int mapId, int round) {
    // Kept in the level's entry so that `AskAnew` and `Dispose` can stop the wait.
    preloads[{style, level}].again = StartRoutine(DownloadMapRoundLater(pause, style, level, mapId, round));
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
Task<> GameMapDownloader::DownloadMapRoundLater(Seconds pause, StyleType style, int level, int mapId, int round) {
    co_await WaitRealtime(pause);
    DownloadMapRound(style, level, mapId, round);
}

bool GameMapDownloader::SettleMapId(MapStruct& ms, bool isChangeMusic) {
    const auto levels = LevelConfigHelper::Ins();
    if (ms.mapid <= 0 && isChangeMusic) {
        // Without a choice the download fails, and that is how the player hears of it.
        ms.mapid = levels->GetChangeMusicId(ms.style, ms.level);
        return true;
    }
    // Covers both a record without a map and one whose id is not in the style's table. An id that
    // the table still has is kept.
    if (ms.mapid <= 0 || !levels->HasStyleMapID(ms.style, ms.mapid)) ms.mapid = levels->GetMapID(ms.style, ms.level);
    // -1 is how the table says that it has no map. The record then keeps -1, so a later call looks
    // again.
    if (ms.mapid != -1 || isChangeMusic) return true;
    LogNoMap("DownloadLevelMap", ms);
    return false;
}

GameMapDownloader::DownloadItems GameMapDownloader::DownloadLevelMap(const MapPtr& ms, FinishHandler finish,
                                                                     bool isChangeMusic) {
    return SettleMapId(*ms, isChangeMusic) ? RealDownloadLevelMap(ms, std::move(finish)) : DownloadItems();
}

GameMapDownloader::DownloadItems GameMapDownloader::RealDownloadLevelMap(const MapPtr& ms, FinishHandler finish) {
    const DownloadItems items = ms->ListFiles();
    GameDownloads::Ins()->Sequence(items, std::move(finish));
    // The returned items are shared pointers to the same files that are being downloaded, not
    // copies of them.
    return items;
}

void GameMapDownloader::ReplaceCurrentLevel(StyleType style, Action act) {
    changeMusicFinishAct = std::move(act);
    // The id -1 makes `SettleMapId` choose by `GetChangeMusicId`, and without a reward postcard
    // only the audio and the song text are fetched. The record never enters `mapInfos`; the
    // callback keeps it alive until it becomes `changeMusicMap`.
    const auto map = std::make_shared<MapStruct>(style, Player().LevelData.GetLevelIDByStyle(style), -1);
    DownloadLevelMap(map, {this, [this, map](const CollectionPtr& collection) { ChangeMusicFinish(map, collection); }},
                     true);
}

void GameMapDownloader::ChangeMusicFinish(const MapPtr& map, const CollectionPtr& collection) {
    if (changeMusicMap) earlierChanges.push_back(changeMusicMap);
    // Set even if the fill fails. `GetCurrentLevel` asks for `IsAllLoad`, so it falls back to the
    // level's ordinary record.
    changeMusicMap = map;
    if (!map->FillFrom(collection)) GameHelper::Ins()->ShowToast(nullptr, GameText(kChangeFailedText));
    // The member is emptied before the action runs, so an action that calls `ReplaceCurrentLevel`
    // again does not have its new one wiped.
    std::exchange(changeMusicFinishAct, nullptr)();
}

MapPtr GameMapDownloader::GetCurrentLevel(StyleType style, bool changeMusic) const {
    if (changeMusic && changeMusicMap && changeMusicMap->IsAllLoad()) return changeMusicMap;
    return GetLevel(style, Player().LevelData.GetLevelIDByStyle(style));
}

MapPtr GameMapDownloader::GetLevel(StyleType style, int level) const {
    // Uses `find`, as `[]` would add an empty style, and `DownloadMapRound` tells by the style's
    // presence whether to use the caller's id.
    const auto levels = mapInfos.find(style);
    return levels != mapInfos.end() && levels->second.contains(level) ? levels->second.at(level) : nullptr;
}

bool GameMapDownloader::IsStyleLevelOver(StyleType style, int level) const {
    if (LevelConfigHelper::Ins()->GetLevelConfigle(style, level)) return false;
    DebugManager::Log(fmt::format("style,level = {}-{}没有配置", EnumName(style), level));
    return true;
}

bool GameMapDownloader::IsStyleLevelDownloadSuccess(StyleType style) const {
    const MapPtr map = GetCurrentLevel(style);
    return map && map->IsAllLoad();
}

void GameMapDownloader::PassCurrentLevel(StyleType style) {
    const auto levels = mapInfos.find(style);
    if (levels == mapInfos.end() || levels->second.size() <= kMostKeptMaps) return;
    DebugManager::Log("删除旧关卡");
    // The map is sorted by level, so the first entry is the lowest level: of 4, 5, 6 and 7, level
    // 4 goes. One record leaves per call. It is out of the table before its clips are destroyed,
    // so no lookup finds it half empty.
    levels->second.extract(levels->second.begin()).mapped()->Release();
}

MapPtr GameMapDownloader::Store(StyleType style, int level, int mapId, std::int64_t rewardPostcard) {
    MapPtr& place = mapInfos[style][level];
    // `MapStruct` has no destructor that destroys its clips and picture, so this must happen
    // before the pointer is replaced.
    if (place) place->Release();
    return place = std::make_shared<MapStruct>(style, level, mapId, rewardPostcard);
}

// Looks through all styles, but not at the songs fetched by `ReplaceCurrentLevel`.
bool GameMapDownloader::CachedMapID(int mapId) const {
    for (const auto& [style, levels] : mapInfos) {
        for (const auto& [level, map] : levels) {
            if (map->mapid == mapId) return true;
        }
    }
    return false;
}

std::vector<std::string> GameMapDownloader::CachedMusicName(StyleType style) const {
    return Cached(style, &MapStruct::beatsName);
}

std::vector<std::string> GameMapDownloader::CachedUUID(StyleType style) const {
    return Cached(style, &MapStruct::beats);
}

// Gives one text per record, in order of level. It is empty for a record whose song text has not
// been downloaded yet, since `FillFrom` sets these names.
std::vector<std::string> GameMapDownloader::Cached(StyleType style, std::string MapStruct::* text) const {
    std::vector<std::string> texts;
    if (!mapInfos.contains(style)) return texts;
    for (const auto& [level, map] : mapInfos.at(style)) texts.push_back((*map).*text);
    return texts;
}

void GameMapDownloader::Dispose() {
    // The waits are stopped first, so that none of them starts a download for a record that is
    // released below.
    for (const auto& [key, preload] : std::exchange(preloads, {})) preload.again.Stop();
    for (const auto& [style, levels] : std::exchange(mapInfos, {})) {
        for (const auto& [level, map] : levels) map->Release();
    }
    // These and `changeMusicMap` are not in the table, so the loop above has not reached them.
    for (const MapPtr& map : earlierChanges) map->Release();
    if (changeMusicMap) changeMusicMap->Release();
    MonoSingle::Dispose();
}

}  // namespace QuillonApp
