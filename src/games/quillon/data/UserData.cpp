/*
 * Applies changes to the player's power times, guide steps, items and levels, and works out totals
 * from them. LevelData keeps one entry per style, holding the level reached and its state; a
 * cleared entry moves on through EnterNextLevel. Some changes end in an upload through
 * GameDataHander, while others only alter memory and leave that to the caller.
 */
#include "games/quillon/data/UserData.h"

#include <algorithm>

#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/config/PageShowToolsDataHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "platform/base/Log.h"

namespace QuillonApp {
namespace {

// The new time is stored before the event goes out, so a listener that reads the data sees the new
// value. Setting the same time again sends nothing.
template <class ChangeEvent>
void SetAndAnnounce(LongClass& stored, std::int64_t time) {
    if (std::exchange(stored.Value, time) != time) DataEventListener::Hander()->Sender(ChangeEvent{.time = time});
}

void Upload() {
    GameDataHander::Ins()->Upload();
}

}  // namespace

// Both times start from a single timestamp. Members are initialised in the order of their
// declaration, so RecoveryPowerTime must stay declared ahead of PowerInfinite, which copies it.
BaseData::BaseData(std::int64_t power, std::int64_t acorn, std::int64_t gold)
    : PowerN(power),
      AcornN(acorn),
      GoldN(gold),
      RecoveryPowerTime{Extension::Timestamp()},
      PowerInfinite(RecoveryPowerTime) {}

void BaseData::SetRecoveryPowerTime(std::int64_t time) {
    SetAndAnnounce<RecoveryPowerTimeChangeEvent>(RecoveryPowerTime, time);
}

void BaseData::SetPowerInfinite(std::int64_t time) {
    SetAndAnnounce<PowerInfiniteChangeEvent>(PowerInfinite, time);
}

// Without `isPostServer` the step is counted here but no upload is started.
void GameData::AlterGuide(bool isPostServer) {
    ++Guide;
    if (isPostServer) Upload();
}

void GameData::GuideFinish() {
    guidePostcardId = -1;
    Upload();
}

// Each item adds its count times its configured parameter: two items with a parameter of 5 add 10
// minutes. Items without a config row add nothing.
std::int64_t GameData::GetInfinitTime() const {
    std::int64_t minutes = 0;
    for (const auto& [type, count] : Items) {
        const ItemDataConfig* row = IsInfinitePowerItem(type) ? ItemDataHelper::Ins()->GetItemData(type) : nullptr;
        if (row) minutes += count * row->PropParameter;
    }
    return minutes;
}

void GameData::GetRewards() {
    // A copy, so style and level id stay fixed while the rewards are handed out. The items are
    // added before LevelSuccess runs, which therefore finds them in place.
    const LevelInfos level = CurrentLevel();
    for (const auto& [type, count] : LevelConfigHelper::Ins()->GetLevelRewardItemIDs(level.styleType, level.LevelId))
        GameDataEx::AddItem(*this, type, count);
    GameDataHander::Ins()->LevelSuccess(level.styleType);
}

void GameData::AddItemUnlockSuccess() {
    constexpr int kBar = PageShowToolsDataHelper::kLevelBar;
    const auto panels = PageShowToolsDataHelper::Ins();
    const LevelInfos& level = CurrentLevel();
    // At level 6 the last passed level is 6 once it is cleared, and 5 before that. Props unlocked
    // up to that level are added to toolsGuide, each once; nothing is uploaded here.
    const int lastPassed = level.IsCleared() ? level.LevelId : level.LevelId - 1;
    for (int position = 1; position <= panels->PropCount(kBar); ++position) {
        const ItemDataConfig* prop = ItemDataHelper::Ins()->GetItemData(panels->GetProp(kBar, position));
        if (prop && prop->UnlockLevel <= lastPassed && std::ranges::count(toolsGuide, prop->PropId) == 0)
            toolsGuide.push_back(prop->PropId);
    }
}

LevelInfos* LevelData::GetLevelState(StyleType style) {
    const auto found = levelInfos.find(style);
    return found == levelInfos.end() ? nullptr : &found->second;
}

const LevelInfos* LevelData::GetLevelState(StyleType style) const {
    const auto found = levelInfos.find(style);
    return found == levelInfos.end() ? nullptr : &found->second;
}

// A style without an entry counts as being at level 1.
int LevelData::GetLevelIDByStyle(StyleType style) const {
    const LevelInfos* entry = GetLevelState(style);
    return entry ? entry->LevelId : 1;
}

// An existing entry is left untouched, so adding a style again cannot overwrite its progress.
void LevelData::AddLevelState(const LevelInfos& infos) {
    levelInfos.try_emplace(infos.styleType, infos);
}

void LevelData::UpdataLevelState(StyleType style, LevelCompleteState state) {
    LevelInfos* entry = GetLevelState(style);
    if (!entry) return Log::Warning(fmt::format("StyleType = {} 没有找到关卡", EnumName(style)));
    // Only the change to Failed uploads. Failing again in the same state does not, and neither
    // does any other new state.
    if (std::exchange(entry->LeveState, state) != state && state == LevelCompleteState::Failed) Upload();
}

// The style must already have an entry. State and id have to change together: level 6 cleared and
// level 7 new both count as 6 passed levels, and changing just one would shift GetPassLevelCount.
void LevelData::EnterNextLevel(StyleType style) {
    LevelInfos& entry = levelInfos.at(style);
    entry.LeveState = LevelCompleteState::New;
    ++entry.LevelId;
    Upload();
}

int LevelData::GetTotalClearLevelNum() const {
    int total = 0;
    for (const auto& [style, entry] : levelInfos) {
        Log::Info(fmt::format("歌曲风格:{} 的通关关卡数{}", EnumName(style), entry.LevelId - 1));
        total += GetPassLevelCount(style);
    }
    Log::Info(fmt::format("总通关数:{}", total));
    return total;
}

// The current level counts only once it is cleared; a style without an entry gives 0.
int LevelData::GetPassLevelCount(StyleType style) const {
    const LevelInfos* entry = GetLevelState(style);
    if (!entry) return 0;
    return entry->IsCleared() ? entry->LevelId : entry->LevelId - 1;
}

// Gives each configured style that lacks an entry a first one, locked or new, and then moves
// styles still marked as cleared to their next level. That second loop changes values but no keys,
// so the iteration stays valid; each style moved causes its own upload.
void LevelData::UpdateLevelConfig() {
    for (const StyleConfig& style : LevelConfigHelper::Ins()->GetStyleConfig()) {
        if (GetLevelState(style.Id)) continue;
        AddLevelState({.styleType = style.Id,
                       .LeveState = style.IsUnlock() ? LevelCompleteState::New : LevelCompleteState::Lock});
    }
    for (const auto& [style, entry] : levelInfos) {
        if (entry.IsCleared()) EnterNextLevel(style);
    }
}

void LevelData::SetLevelMapId() {
    LevelInfos& level = CurrentLevel();
    const MapPtr map = GameMapDownloader::Ins()->GetCurrentLevel(level.styleType);
    // 0 stands for no map being available for the current style.
    level.MapId = map ? map->mapid : 0;
}

// `weekStart` must equal the stored key exactly; a week without an entry gives 0.
std::int64_t WeekRecordData::GetWeekLevelClearNum(std::int64_t weekStart) const {
    const auto found = WeekLevelClearNum.find(weekStart);
    return found == WeekLevelClearNum.end() ? 0 : found->second;
}

}  // namespace QuillonApp
