/*
 * Plain records of the leaderboards and the enums that choose a list. Each struct is described to
 * Boost below its definition, and code that walks a record by reflection sees only the members
 * named there, so a new member has to be added in both places.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

namespace AssetsLobbyCoreApp {

enum class FirstLevelPage { 世界榜, 好友榜 };
enum class SecondLevelPage { 周榜, 总榜 };

/// The lobby shows only the nickname and the portrait; the host gets all of it for its profile panel.
struct RankUserInfo {
    std::int64_t userId = 0;
    std::string nickname;
    std::string portrait;  ///< A URL.
    std::string gender;
    int level = 0;
    std::int64_t vipExpires = 0;
    int isDisplayVip = 0;
    std::int64_t yachtExpires = 0;
    int yachtLevel = 0;
    int isDisplayYacht = 0;
};
BOOST_DESCRIBE_STRUCT(RankUserInfo, (),
                      (userId, nickname, portrait, gender, level, vipExpires, isDisplayVip, yachtExpires, yachtLevel,
                       isDisplayYacht))

struct RankData {
    // Empty for an entry without a user as well as for a user without a portrait;
    // `PortraitCache::Get` answers both with null.
    std::string PortraitUrl() const { return user ? user->portrait : std::string(); }

    std::optional<RankUserInfo> user;
    std::int64_t rankValue = 0;
    int ranking = 0;
};
BOOST_DESCRIBE_STRUCT(RankData, (), (user, rankValue, ranking))

struct RankListData {
    std::int64_t lastUpdateTime = 0;
    std::vector<RankData> ranks;
    std::optional<RankData> me;
};
BOOST_DESCRIBE_STRUCT(RankListData, (), (lastUpdateTime, ranks, me))

}  // namespace AssetsLobbyCoreApp
