#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "games/quillon/Quillon.h"
#include "platform/base/OrderedMap.h"

namespace QuillonApp {

/// The music styles.
enum class StyleType { T_00 = 1, T_90 = 2, T_7080 = 3, T_tiktok = 4 };
BOOST_DESCRIBE_ENUM(StyleType, T_00, T_90, T_7080, T_tiktok)

inline constexpr StyleType kAllStyles[] = {StyleType::T_00, StyleType::T_90, StyleType::T_7080, StyleType::T_tiktok};

enum class ItemTypeEnum {
    None = 0,
    MarkPen = 1,
    Magnifier = 2,
    Broom = 3,
    Gramophone = 4,
    Frozen = 5,
    ChangeMusic = 6,
    AddTime = 7,
    SkipLevel = 8,
    InfinitePower_5 = 9,  ///< Unlimited power, for that many minutes.
    InfinitePower_10 = 10,
    InfinitePower_15 = 11,
    InfinitePower_20 = 12,
    InfinitePower_30 = 13,
    InfinitePower_60 = 14,
    Power_1 = 15,
    Power_5 = 16,
    Power_30 = 17,
    Acorn = 18,
    Acorn_600 = 19,
    Acorn_1800 = 20,
    Acorn_3000 = 21,
    Power = 998,
    Postcard = 1000,
};
BOOST_DESCRIBE_ENUM(ItemTypeEnum, None, MarkPen, Magnifier, Broom, Gramophone, Frozen, ChangeMusic, AddTime, SkipLevel,
                    InfinitePower_5, InfinitePower_10, InfinitePower_15, InfinitePower_20, InfinitePower_30,
                    InfinitePower_60, Power_1, Power_5, Power_30, Acorn, Acorn_600, Acorn_1800, Acorn_3000, Power,
                    Postcard)

constexpr bool IsInfinitePowerItem(ItemTypeEnum type) {
    return type >= ItemTypeEnum::InfinitePower_5 && type <= ItemTypeEnum::InfinitePower_60;
}
constexpr bool IsPowerItem(ItemTypeEnum type) {
    return type >= ItemTypeEnum::Power_1 && type <= ItemTypeEnum::Power_30;
}
constexpr bool IsAcornItem(ItemTypeEnum type) {
    return type >= ItemTypeEnum::Acorn && type <= ItemTypeEnum::Acorn_3000;
}

/// Items and how many of each, in the order in which they were named.
using ItemCounts = OrderedMap<ItemTypeEnum, std::int64_t>;

enum class LevelCompleteState {
    New = 0,   ///< The current level has no outcome yet.
    Lock = 1,  ///< The style was locked when the player first met it.
    Failed = 2,
    Succeed = 3,       ///< Cleared after a failure.
    FirstSucceed = 4,  ///< Cleared while still `New`.
};
BOOST_DESCRIBE_ENUM(LevelCompleteState, New, Lock, Failed, Succeed, FirstSucceed)

}  // namespace QuillonApp
