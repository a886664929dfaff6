/*
 * Works out a level's rating, its rewards and its next completion state, mostly from its table
 * row. `RewardOf` has to see the level before the result of `ClearedState` is stored in it,
 * because the first-pass reward depends on the state still being New.
 */
#include "games/quillon/board/LevelRules.h"

#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"

namespace QuillonApp::LevelRules {

int GetRating(const LevelConfigle* row, int surplusTime) {
    if (!row || row->IsGuide()) return 3;
    const auto hasLeft = [&](float share) {
        return static_cast<float>(surplusTime) >= share * static_cast<float>(row->LevelTime);
    };
    // For a `LevelTime` of 100, rule 3 gives 3 for 60 seconds left, 2 for 30 and 1 for 10; rule 2
    // gives 3, 3 and 2. An unknown rule gives 1.
    switch (row->SettlementLogic) {
        case 1: return 3;
        case 2: return hasLeft(0.2f) ? 3 : 2;
        case 3: return hasLeft(0.5f) ? 3 : hasLeft(0.2f) ? 2 : 1;
        default: return 1;
    }
}

const LevelConfigle& RowOf(const LevelInfos& level) {
    const LevelConfigle* row = LevelConfigHelper::Ins()->GetLevelConfigle(level.styleType, level.LevelId);
    // Throwing here lets callers use the reference without a null check.
    if (!row) throw std::runtime_error(fmt::format("{} has no level {}", EnumName(level.styleType), level.LevelId));
    return *row;
}

const ItemDataConfig& PropRow(ItemTypeEnum type) {
    const ItemDataConfig* row = ItemDataHelper::Ins()->GetItemData(type);
    if (!row) throw std::runtime_error(fmt::format("The prop table has no {}", EnumName(type)));
    return *row;
}

RewardItem RewardOf(const LevelInfos& level) {
    const LevelConfigle& row = RowOf(level);
    const bool isFirstTry = level.LeveState == LevelCompleteState::New;
    return {.Power = row.RewardStamina,
            .Acorn = isFirstTry ? row.FirstPassRewardTokens : row.NotFirstPassRewardTokens,
            .PostcardID = row.RewardPostcard,
            .itemDatas = LevelConfigHelper::Ins()->GetLevelRewardItemIDs(level.styleType, level.LevelId)};
}

LevelCompleteState ClearedState(const LevelInfos& level) {
    // A second pass turns FirstSucceed into Succeed.
    return level.LeveState == LevelCompleteState::New ? LevelCompleteState::FirstSucceed : LevelCompleteState::Succeed;
}

}  // namespace QuillonApp::LevelRules
