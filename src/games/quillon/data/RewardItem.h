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

}  // namespace QuillonApp
