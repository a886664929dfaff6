/*
 * Turns a kind of event and its caller's arguments into the texts that fill the event's template,
 * and triggers the result. LogEventTracking finds the template by the kind's name, and ValuesOf
 * has Format collect the values. Format mixes the arguments with what the player data, the current
 * level and EventBlackboard hold at that moment, so callers must update these before they log. The
 * order of the values is the contract with the template, whose placeholders go by position.
 */
#include "games/quillon/analytics/EventTrackingHelper.h"

#include "framework/analytics/EventTrackingManager.h"
#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackConfigHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/view/GameHelper.h"
#include "platform/base/Log.h"
#include "platform/toolkit/UiRoot.h"

namespace QuillonApp {
namespace {

using Values = std::vector<TrackingArg>;

// Takes the first list by value, so the chains in Format extend a temporary and leave their
// operands as they were.
Values operator+(Values first, const Values& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// Style, difficulty label, level and map.
Values LevelBaseInfo() {
    const LevelInfos& level = CurrentLevel();
    // A level without a row falls back to a default one, so the list keeps its four values and
    // later placeholders don't shift.
    const LevelConfigle* found = LevelConfigHelper::Ins()->GetLevelConfigle(level.styleType, level.LevelId);
    const LevelConfigle row = found ? *found : LevelConfigle();
    const MapPtr map = GameMapDownloader::Ins()->GetLevel(level.styleType, level.LevelId);
    // The id of the downloaded map wins; the row's MapId stands in while there is no map.
    return {level.styleType, row.DifficultyLabel, level.LevelId, map ? map->mapid : row.MapId};
}

/// The types of the items that the player has any of, and their counts.
Values HeldItems() {
    std::vector<std::string> types, counts;
    for (const auto& [type, count] : Player().GameData.Items) {
        // Types and counts skip the same items, so their entries stay paired: counts of 2, 0 and 1
        // give "2|1" beside two types.
        if (count <= 0) continue;
        types.push_back(EnumName(type));
        counts.push_back(std::to_string(count));
    }
    return {Strings::Join(types, "|"), Strings::Join(counts, "|")};
}

/// The screen, the sound and vibration switches, and the volume.
Values Settings() {
    const auto ui = UiRoot::Get();
    // A volume of 0.5 is reported as 50, and a muted game as 0 whatever its volume.
    return {GameDataHander::Ins()->isGameScence ? "游戏界面" : "主界面", ui->soundMuted ? "关" : "开",
            ui->vibrationOn ? "开" : "关", ui->soundMuted ? 0 : static_cast<int>(ui->soundVolume * 100)};
}

Values StyleAndLevel(const TrackingArg& style) {
    // Reads the number of the argument, so the style must be passed as an enum or integer; one
    // built from text has number 0.
    return {style, Player().LevelData.GetLevelIDByStyle(static_cast<StyleType>(style.number))};
}

// Arguments are read with at(), so a caller that passes too few causes an exception, which the
// guard in LogEventTracking handles.
Values Format(TrackingEventsEnum kind, const Values& args) {
    const BaseData& means = Player().BaseData;
    const auto play = EventBlackboard::Ins();
    const TrackingArg id = play->gameId;
    // Events that can also happen outside a level report "0" there instead of the id of a play.
    const TrackingArg idInLevel = GameDataHander::Ins()->isGameScence ? id : "0";
    const TrackingArg progress = play->GetElimanateProgress();
    const TrackingArg costTime = play->costTime;

    using enum TrackingEventsEnum;
    switch (kind) {
        case EnterGame: return {args.at(0)};
        case ExitGame: return {};
        case ChangeSettings: return Settings() + Values{idInLevel};
        case OpenPowerPanel: return {args.at(0), means.PowerN};
        // The third value is the power before the gain: 5 added and 8 after give 3.
        case AddPower: return {args.at(0), args.at(1), args.at(2).number - args.at(1).number, args.at(3)};
        case OpenAcornPanel: return {args.at(0), means.AcornN};
        // The second value is the acorns before the purchase: 5 bought and 12 after give 7.
        case BuyAcorn: return {args.at(0), args.at(1).number - args.at(0).number, args.at(2), args.at(3), idInLevel};
        case SelectStyle: return StyleAndLevel(args.at(0)) + StyleAndLevel(args.at(1));
        case ClickStart:
            return LevelBaseInfo() +
                   Values{means.PowerN, GameHelper::IsInfinitePower() ? "无限体力" : "非无限体力", id};
        case OpenPausePanel: return Values{args.at(0)} + LevelBaseInfo() + Values{progress, costTime, id};
        case ClickExitLevel:
        case CloseFailPanel: return LevelBaseInfo() + Values{progress, costTime, id};
        case SuccessPanel: return LevelBaseInfo() + Values{costTime, args.at(0), args.at(1), id};
        case LevelTimeout:
            return LevelBaseInfo() + Values{progress} + HeldItems() + Values{means.AcornN, means.GoldN, id};
        case ClickSkipLevel:
            return LevelBaseInfo() + Values{progress, args.at(0), args.at(1), means.AcornN, costTime, id};
        case ClickContinueLevel:
            return LevelBaseInfo() + Values{progress, costTime, args.at(0), args.at(1), means.AcornN, id};
        case BuyItemSuccess: return {args.at(0), means.AcornN, args.at(1), id};
        case UseItemSuccess: return Values{args.at(0), costTime} + LevelBaseInfo() + Values{progress, id};
        // The place comes first among the arguments but last among the values.
        case FindMapFail: return {args.at(1), args.at(2), args.at(0)};
    }
    return {};
}

}  // namespace

// The framework splits an event's data at these two characters, and turns them back under these crossed names.
TrackingArg::TrackingArg(const RewardItem& reward)
    : text(Strings::ReplaceAll(Strings::ReplaceAll(ToJsonText(reward), ",", "__COLON__"), ":", "__COMMA__")) {}

// The table's key is the enumerator's name with a small first letter, as in EnterGame and
// "enterGame". Renaming an enumerator therefore means renaming its row.
void EventTrackingHelper::LogEventTracking(TrackingEventsEnum kind, const std::vector<TrackingArg>& args) {
    const std::string name = EnumName(kind);
    const std::string eventName = Strings::ToLower(name.substr(0, 1)) + name.substr(1);
    if (!EnumFromName<TrackingEventsEnum>(name))
        return Log::Warning("Log Error!! Unspecified eventName = " + eventName);

    // The values are collected inside the guard too, so a failure in Format is handled like one in
    // the sending.
    DebugManager::Guarded("LogEventTracking() " + eventName + " error:", [&] {
        const std::string pattern = EventTrackConfigHelper::Ins()->GetDataByEventName(eventName);
        EventTrackingManager::Instance()->TriggerEvent(
            RealEventTracking{eventName, Strings::Substitute(pattern, ValuesOf(kind, args))});
    });
}

std::vector<std::string> EventTrackingHelper::ValuesOf(TrackingEventsEnum kind, const std::vector<TrackingArg>& args) {
    std::vector<std::string> texts;
    for (const TrackingArg& value : Format(kind, args)) texts.push_back(value.text);
    return texts;
}

}  // namespace QuillonApp
