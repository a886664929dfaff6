#pragma once

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/data/RewardItem.h"
#include "games/quillon/data/UserData.h"

namespace QuillonApp::LevelRules {

/// 1 to 3 stars for finishing with that many seconds left. A level without a row has 3.
int GetRating(const LevelConfigle* row, int surplusTime);

/// Throws when the level has no row.
const LevelConfigle& RowOf(const LevelInfos& level);

/// Throws when the prop has no row.
const ItemDataConfig& PropRow(ItemTypeEnum type);

/// What clearing the level brings in its present state.
RewardItem RewardOf(const LevelInfos& level);

/// The state that clearing the level gives it.
LevelCompleteState ClearedState(const LevelInfos& level);

}  // namespace QuillonApp::LevelRules
