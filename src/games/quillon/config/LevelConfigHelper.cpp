/*
 * Loads the style, level and map tables, answers look-ups in them, and chooses the map for a
 * level. Init takes styles and levels, InitStyleMap only stores a style's maps, and
 * InitAllStyleMap reads the stored ones into memory, so maps stored later stay unseen until it
 * runs again. Both ways of choosing share Choose, which walks down the levels and has PickFreshMap
 * draw from one level's window. The play history that steers the draw lives in GameDataHander, and
 * AddNewFitlerInfo adds to it. Row pointers handed out point into the tables and last only until
 * those are loaded again.
 */
#include "games/quillon/config/LevelConfigHelper.h"

#include <climits>
#include <set>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/Tables.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/startup/StartupChain.h"
#include "platform/base/Guard.h"
#include "platform/base/Random.h"

namespace QuillonApp {

/// How the two choices of a map differ.
struct LevelConfigHelper::Choice {
    // Names the caller in the error that MapsOf logs.
    const char* operation;
    // Sent with FindMapFail, to tell which of the two uses found no map.
    const char* occasion;
    // Whether the starting level's MapId, when above 0, is returned at once, whatever was played.
    bool takesFixedMap;
    // Returned when the walk runs out of level rows. A missing map table gives -1 for both choices
    // instead.
    int whenNoneIsLeft;
};

namespace {

/// A fresh map of the level's window: if possible of a song that was never played, or else of such a beat.
std::optional<int> PickFreshMap(const std::vector<MapConfig>& maps, const LevelConfigle& level) {
    const MapFilterData& played = GameDataHander::Ins()->GetMapFilterData();
    const MusicFilter recent = played.FilterOf(level.StyleId);
    // Filled from every played map in the table, also those outside the window, because the
    // ranking below must know all played songs and beats before it compares candidates.
    std::set<std::string> playedNames, playedBeats;
    std::vector<const MapConfig*> candidates;
    for (const MapConfig& map : maps) {
        if (played.FilteredMapId(map.Id)) {
            playedNames.insert(map.BeatName);
            playedBeats.insert(map.GetUUID());
        } else if (map.StyleId == level.StyleId && map.Difficulty >= level.LowerLimitScore &&
                   map.Difficulty <= level.UpperLimitScore && !recent.FilterdMusicName(map.BeatName) &&
                   !recent.FilteredBeatsID(map.GetUUID())) {
            candidates.push_back(&map);
        }
    }
    // Must come before the ranking, since std::ranges::min may not be given an empty range.
    if (candidates.empty()) return std::nullopt;

    // 0 for a song of which no map was played, 1 for a new beat of a played song, 2 for a beat
    // already played under another map id. Of candidates ranked 1, 2 and 1, the two ranked 1 go
    // into the draw.
    const auto staleness = [&](const MapConfig* map) {
        if (!playedNames.contains(map->BeatName)) return 0;
        return playedBeats.contains(map->GetUUID()) ? 2 : 1;
    };
    const int freshest = staleness(std::ranges::min(candidates, {}, staleness));
    std::erase_if(candidates, [&](const MapConfig* map) { return staleness(map) != freshest; });
    return candidates[Random::Range(0, static_cast<int>(candidates.size()))]->Id;
}

}  // namespace

void LevelConfigHelper::Init(const VolatileConfig& config) {
    constexpr const char* kComplaint = "风格或地图或关卡配置表为空";
    styleConfigs = Required(config.Styles, kComplaint);
    levelConfigs = Required(config.Levels, kComplaint);
    // Stable, so styles that compare equal keep the order of the file.
    std::ranges::stable_sort(styleConfigs, [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
    GameDataHander::Ins()->InitLocalFilter(styleConfigs);
}

bool LevelConfigHelper::InitStyleMap(const std::string& json, StyleType style) {
    const auto store = [&] {
        // Parsed before the style is checked: unreadable text fails for any style, while a
        // readable file of an unsupported style is logged and left unstored without counting as a
        // failure.
        const auto maps = FromJsonText<StyleMapConfig>(json);
        if (std::ranges::count(kAllStyles, style) == 0)
            return DebugManager::Log("(InitStyleMap) 暂不支持的风格配置" + EnumName(style));
        PlayerInfoPrefs::SetStyleMap(style, maps);
    };
    return Guard(store, [&](const Failure& failure) {
        StartupChain::FailConfig(fmt::format("解析配置文件{}失败或者有空配置\nerr={}\njson={}\nstack={}",
                                             EnumName(style), failure.message, Strings::Excerpt(json), failure.stack));
    });
}

void LevelConfigHelper::InitAllStyleMap() {
    // Cleared first, so a style with nothing stored ends up absent instead of keeping its former
    // table.
    mapDicConfigs.clear();
    for (const StyleType style : kAllStyles) {
        if (auto maps = PlayerInfoPrefs::GetStyleMap(style)) mapDicConfigs[style] = std::move(*maps);
    }
}

const StyleConfig* LevelConfigHelper::GetStyleConfig(StyleType id) const {
    return FindRow(styleConfigs, &StyleConfig::Id, id);
}

std::string LevelConfigHelper::GetStyleConfigLanguage(StyleType style) const {
    const StyleConfig* row = GetStyleConfig(style);
    if (!row) return {};
    switch (LanguageHelper::Ins()->languageType) {
        case LanguageType::ZH_CN: return row->CN;
        case LanguageType::ZH_HK: return row->HK;
        case LanguageType::ZH_TW: return row->TW;
        default: return row->EN;
    }
}

const LevelConfigle* LevelConfigHelper::GetLevelConfigle(StyleType style, std::int64_t level) const {
    for (const LevelConfigle& row : levelConfigs) {
        if (row.StyleId == style && row.LevelNumber == level) return &row;
    }
    return nullptr;
}

int LevelConfigHelper::GetRequiredPower(StyleType style, int level) const {
    const LevelConfigle* row = GetLevelConfigle(style, level);
    return row ? row->SpendStamina : INT_MAX;
}

ItemCounts LevelConfigHelper::GetLevelRewardItemIDs(StyleType style, int level) const {
    const LevelConfigle* row = GetLevelConfigle(style, level);
    return row ? GetItemsDictionaryByString(row->RewardItem) : ItemCounts();
}

ItemCounts LevelConfigHelper::GetItemsDictionaryByString(std::string_view text) {
    ItemCounts items;
    for (const std::string& piece : Strings::Split(text, ';')) {
        const std::vector<std::string> pair = Strings::Split(piece, ',');
        // Passes over a piece with nothing before its comma without logging, so an empty piece is
        // no error.
        if (pair[0].empty()) continue;
        const auto number = Strings::ParseInt(pair[0]);
        const auto count = pair.size() > 1 ? Strings::ParseInt64(pair[1]) : std::nullopt;
        // The 0 never reaches the result, because the next test rejects an unreadable number
        // first.
        const auto type = static_cast<ItemTypeEnum>(number.value_or(0));
        // For "3,2;5;3,4" the result is two of type 3, if that type has a prop row: 5 lacks a
        // count and the second 3 is a repeat, so both are logged and the first count stands.
        if (!number || !count || items.contains(type))
            DebugManager::LogError(fmt::format("Skipped the malformed or repeated reward {} of {}",
                                               Strings::Excerpt(piece), Strings::Excerpt(text)));
        else if (ItemDataHelper::Ins()->IsItemValid(type))
            items[type] = *count;
    }
    return items;
}

bool LevelConfigHelper::IsFixedMapID(StyleType style, int level) const {
    const LevelConfigle* row = GetLevelConfigle(style, level);
    // A MapId of 0 or below means that the level has no fixed map.
    return row && row->MapId > 0;
}

const std::vector<MapConfig>* LevelConfigHelper::MapsOf(StyleType style, std::string_view operation) const {
    const auto found = mapDicConfigs.find(style);
    if (found != mapDicConfigs.end()) return &found->second.Maps;
    DebugManager::LogError(fmt::format("{} :当前风格{}地图配置文件数据有误", operation, EnumName(style)));
    return nullptr;
}

// Changes nothing despite its name. The map's UUID goes into `beats` and its BeatName into
// `beatsName`, in the order in which MapAddresses declares them.
MapAddresses LevelConfigHelper::SetMapUrl(StyleType style, int mapId) const {
    const auto* maps = MapsOf(style, "SetMapUrl");
    if (!maps) return {};
    if (const MapConfig* map = FindRow(*maps, &MapConfig::Id, mapId))
        return {map->Url, map->AudioUrl, map->GetUUID(), map->BeatName};
    DebugManager::Log(fmt::format("没有找到mapid={}的地图配置文件", mapId));
    return {};
}

bool LevelConfigHelper::HasStyleMapID(StyleType style, int mapId) const {
    const auto* maps = MapsOf(style, "HasStyleMapID");
    return maps && FindRow(*maps, &MapConfig::Id, mapId);
}

int LevelConfigHelper::GetMapID(StyleType style, int level, bool first) const {
    return Choose({"GetMapID", "进关卡", true, -1}, style, level, first);
}

int LevelConfigHelper::GetChangeMusicId(StyleType style, int level, bool first) const {
    return Choose({"GetChangeMusicId", "使用换歌道具", false, 0}, style, level, first);
}

// Tries the given level, then each lower one, until a map turns up or a level has no row. Say
// level 12 has no fresh map and 11 has a DifficultyLabel above 0: 12 is reported, 11 is skipped,
// and 10 is drawn from next.
int LevelConfigHelper::Choose(const Choice& choice, StyleType style, int level, bool first) const {
    for (; const LevelConfigle* row = GetLevelConfigle(style, level); --level, first = false) {
        // Only the starting level may give its fixed map, and only while `first` is true; on the
        // way down, fixed maps are ignored.
        if (first && choice.takesFixedMap && row->MapId > 0) {
            DebugManager::Log("直接使用配置关卡，禁用换歌道具");
            return row->MapId;
        }
        // Labelled levels lend their window to no other level. The `continue` still runs the
        // loop's step, so the walk goes on downwards.
        if (!first && row->DifficultyLabel > 0) continue;
        const auto* maps = MapsOf(style, choice.operation);
        if (!maps) return -1;
        if (const auto picked = PickFreshMap(*maps, *row)) return *picked;
        // Sent once for each level whose window is used up, with that level's number and not the
        // one first asked for.
        EventTrackingHelper::LogEventTracking(TrackingEventsEnum::FindMapFail, {choice.occasion, style, level});
    }
    DebugManager::Log(
        fmt::format("关卡风格闯关结束，没有找到对应关卡的数据style = {},level = {}", EnumName(style), level));
    return choice.whenNoneIsLeft;
}

void LevelConfigHelper::AddNewFitlerInfo(int mapId, StyleType style) const {
    const auto* maps = MapsOf(style, "AddNewFitlerInfo");
    // A map that is not in the style's table is not recorded, since its song name and UUID come
    // from the row.
    if (const MapConfig* map = maps ? FindRow(*maps, &MapConfig::Id, mapId) : nullptr)
        GameDataHander::Ins()->GetMapFilterData().AddNewLevelInfo(mapId, style, map->BeatName, map->GetUUID());
}

}  // namespace QuillonApp
