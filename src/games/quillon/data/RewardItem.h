#pragma once

#include <boost/describe/class.hpp>

#include "games/quillon/data/GameEnums.h"

namespace QuillonApp {

/// What a cleared level brings.
struct RewardItem {
    std::int64_t Power = 0;
    std::int64_t Acorn = 0;
    std::int64_t PostcardID = 0;
    ItemCounts itemDatas;
};
BOOST_DESCRIBE_STRUCT(RewardItem, (), (Power, Acorn, PostcardID, itemDatas))

/// What the level in play would bring now, carried by the popups that stop it. They show the level table's rewards
/// themselves, so these stay for whoever opens them with a record of the level.
struct LevelRewardFields {
    void SetRewards(const RewardItem& reward) {
        Power = reward.Power;
        Acorn = reward.Acorn;
        itemDatas = reward.itemDatas;
    }

    std::int64_t Power = 0;
    std::int64_t Acorn = 0;
    ItemCounts itemDatas;
};

}  // namespace QuillonApp
