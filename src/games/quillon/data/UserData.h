#pragma once

#include <map>
#include <vector>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/data/Reactive.h"

// What both the device and the server remember about a player. Member names are the stored keys, misspelt or not.
// Times are Unix seconds of the device's clock. "Uploads" means `GameDataHander::Upload`.

namespace QuillonApp {

inline constexpr std::int64_t kFullPower = 30;
inline constexpr std::int64_t kMostPower = 9'999'999;

struct LongClass {
    std::int64_t Value = 0;
};
BOOST_DESCRIBE_STRUCT(LongClass, (), (Value))

/// The currencies. Change them through `GameDataEx::AlterCurrency`.
class BaseData {
public:
    /// Both times start as now.
    explicit BaseData(std::int64_t power = 0, std::int64_t acorn = 0, std::int64_t gold = 0);

    /// When power will be full. A change sends `RecoveryPowerTimeChangeEvent`.
    std::int64_t GetRecoveryPowerTime() const { return RecoveryPowerTime.Value; }
    void SetRecoveryPowerTime(std::int64_t time);

    /// When unlimited power ends. A change sends `PowerInfiniteChangeEvent`.
    std::int64_t GetPowerInfinite() const { return PowerInfinite.Value; }
    void SetPowerInfinite(std::int64_t time);

    std::int64_t PowerN;
    std::int64_t AcornN;
    std::int64_t GoldN;  ///< The host app's currency, as last known.

private:
    LongClass RecoveryPowerTime;
    LongClass PowerInfinite;

    BOOST_DESCRIBE_CLASS(BaseData, (), (PowerN, AcornN, GoldN), (), (RecoveryPowerTime, PowerInfinite))
};

struct GameData {
    struct ItemDataCount {
        ItemTypeEnum itemType = ItemTypeEnum::None;
        std::int64_t count = 0;

        bool operator==(const ItemDataCount&) const = default;
        BOOST_DESCRIBE_CLASS(ItemDataCount, (), (itemType, count), (), ())
    };

    /// Moves the newbie guide one step on.
    void AlterGuide(bool isPostServer);

    /// Of the postcard guide. Finishing uploads.
    bool IsNeedGuide() const { return guidePostcardId > 0; }
    void GuideFinish();

    /// The minutes of all unlimited-power items that are held.
    std::int64_t GetInfinitTime() const;

    /// Grants the current level's items, and records and reports the clear. Set the level's state first.
    /// It does not advance the level.
    void GetRewards();

    /// Takes the props whose unlock level has been passed off the list of due tutorials.
    void AddItemUnlockSuccess();

    std::vector<ItemTypeEnum> UnlockItems;  ///< Props that the bar has shown as unlocked.
    std::vector<ItemTypeEnum> toolsGuide;   ///< Props whose tutorial is no longer due.
    std::int16_t Guide = 0;                 ///< The newbie guide's step.
    std::int64_t guidePostcardId = 0;       ///< Above 0 while the postcard guide is due, -1 after it.
    std::vector<ItemDataCount> Items;
};
BOOST_DESCRIBE_STRUCT(GameData, (), (UnlockItems, toolsGuide, Guide, guidePostcardId, Items))

/// Progress in one style.
struct LevelInfos {
    bool IsCleared() const { return LeveState > LevelCompleteState::Failed; }

    StyleType styleType = StyleType::T_90;
    int LevelId = 1;  ///< The current level's number.
    int MapId = 0;    ///< 0 while none is chosen.
    LevelCompleteState LeveState = LevelCompleteState::New;
};
BOOST_DESCRIBE_STRUCT(LevelInfos, (), (styleType, LevelId, MapId, LeveState))

struct LevelData {
    /// Null when the style has no entry.
    LevelInfos* GetLevelState(StyleType style);
    const LevelInfos* GetLevelState(StyleType style) const;
    /// 1 when the style has no entry.
    int GetLevelIDByStyle(StyleType style) const;

    /// An entry that is there already stays as it is.
    void AddLevelState(const LevelInfos& infos);
    /// A change to `Failed` uploads.
    void UpdataLevelState(StyleType style, LevelCompleteState state);
    /// Uploads. Throws when the style has no entry.
    void EnterNextLevel(StyleType style);

    int GetTotalClearLevelNum() const;
    int GetPassLevelCount(StyleType style) const;

    /// Gives every configured style an entry, and moves past levels that were cleared but never left.
    void UpdateLevelConfig();
    /// Notes the map that the store holds for the current level.
    void SetLevelMapId();

    Reactive<int> GameStyleRemind;  ///< 0 nothing new, 1 a style was unlocked, 2 a style is new.
    Reactive<StyleType> LevelStyle = StyleType::T_90;
    std::map<StyleType, LevelInfos> levelInfos;
};
BOOST_DESCRIBE_STRUCT(LevelData, (), (GameStyleRemind, LevelStyle, levelInfos))

struct SettingData {
    Reactive<bool> AudioMute;
    Reactive<bool> ShakeMute;
};
BOOST_DESCRIBE_STRUCT(SettingData, (), (AudioMute, ShakeMute))

/// Levels cleared in each week, by the week's Monday as yyyyMMdd.
struct WeekRecordData {
    std::int64_t AddWeekLevelClearNum(int weekStart) { return ++WeekLevelClearNum[weekStart]; }
    std::int64_t GetWeekLevelClearNum(std::int64_t weekStart) const;

    std::map<std::int64_t, std::int64_t> WeekLevelClearNum;
};
BOOST_DESCRIBE_STRUCT(WeekRecordData, (), (WeekLevelClearNum))

struct UserData {
    QuillonApp::BaseData BaseData{kFullPower};
    QuillonApp::GameData GameData;
    QuillonApp::LevelData LevelData;
    QuillonApp::SettingData SettingData;
    QuillonApp::WeekRecordData WeekRecordData;
    std::int64_t Version = 0;           ///< Counts changes of the key items.
    std::int64_t TotalDataVersion = 0;  ///< Counts saves of the whole record.
};
BOOST_DESCRIBE_STRUCT(UserData, (),
                      (BaseData, GameData, LevelData, SettingData, WeekRecordData, Version, TotalDataVersion))

/// Currencies and owned items, which are also saved and uploaded by themselves.
struct KeyItemsData {
    static KeyItemsData Of(const UserData& user) { return {user.BaseData, user.GameData.Items, user.Version}; }

    QuillonApp::BaseData BaseData{0};
    std::vector<GameData::ItemDataCount> Items;
    std::int64_t Version = 0;
};
BOOST_DESCRIBE_STRUCT(KeyItemsData, (), (BaseData, Items, Version))

/// The host's push that the player's gold has changed.
struct AppChangeGold {
    std::int64_t coin = 0;  ///< The gold now.
};
BOOST_DESCRIBE_STRUCT(AppChangeGold, (), (coin))

}  // namespace QuillonApp
