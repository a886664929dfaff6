#include "sandbox/services/Rankings.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace KilnSandbox {
namespace {

constexpr int kListLength = 50;
constexpr int kPortraitCount = 12;
constexpr int kFriendEvery = 6;
constexpr UserId kFirstMadeUpUser = 900'001;

constexpr std::array<const char*, 10> kMoods = {"Sleepy ",  "爱唱歌的", "Brave ",   "慢吞吞的", "Lucky ",
                                                "圆滚滚的", "Quiet ",   "追月亮的", "Dizzy ",   "早起的"};
constexpr std::array<const char*, 5> kEnglishAnimals = {"Otter", "Fox 🍂", "Hare", "Badger", "Lynx"};
constexpr std::array<const char*, 5> kChineseAnimals = {"小熊", "狐狸", "兔子🎵", "松鼠", "狸猫"};

struct Standing {
    UserId user;
    std::string nickname;
    std::int64_t score;
};

Standing MadeUpPlayer(int index, bool thisWeek) {
    const auto& animals = index % 2 == 0 ? kEnglishAnimals : kChineseAnimals;
    const int weekScore = 3 + (index * 17 % kListLength) * 2;
    const int earlierScore = 20 + (index * 31 + 7) % kListLength * 13;
    return {kFirstMadeUpUser + index, std::string(kMoods[index % kMoods.size()]) + animals[index / kMoods.size()],
            thisWeek ? weekScore : weekScore + earlierScore};
}

Json Entry(const Standing& standing, int place, const std::string& host) {
    const std::string portrait = host + "/static/portraits/" + std::to_string(standing.user % kPortraitCount) + ".png";
    return {{"user",
             {{"userId", standing.user},
              {"nickname", standing.nickname},
              {"portrait", portrait},
              {"gender", standing.user % 2 == 0 ? "female" : "male"},
              {"level", 1 + standing.user % 30},
              {"vipExpires", 0},
              {"isDisplayVip", 0},
              {"yachtExpires", 0},
              {"yachtLevel", 0},
              {"isDisplayYacht", 0}}},
            {"rankValue", standing.score},
            {"ranking", place}};
}

/// Whether the parameter is `yes` rather than `no`.
bool Choice(const Request& request, const std::string& parameter, std::string_view yes, std::string_view no) {
    const std::string value = request.Text(parameter);
    if (value != yes && value != no) throw ApiError(kBadParameter, "unknown " + parameter);
    return value == yes;
}

}  // namespace

Rankings::Rankings(Context& context) : context(context) {
    context.Api("/v2/api/game/rank", [this](const Request& request) { return Leaderboard(request); });
}

void Rankings::SetScoreSource(const std::string& game, ScoreSource source) {
    sources[game] = std::move(source);
}

Json Rankings::Leaderboard(const Request& request) const {
    const bool friendsOnly = Choice(request, "range", "friend", "world");
    const bool thisWeek = Choice(request, "periodType", "week", "total");
    const auto source = sources.find(request.Text("game"));
    const Standing caller{request.user, "Player " + std::to_string(request.user),
                          source == sources.end() ? 0 : source->second(request.user, thisWeek)};

    std::vector<Standing> standings;
    for (int index = 0; index < kListLength; ++index) {
        if (!friendsOnly || index % kFriendEvery == 1) standings.push_back(MadeUpPlayer(index, thisWeek));
    }
    if (caller.score > 0) standings.push_back(caller);
    std::ranges::stable_sort(standings, std::greater(), &Standing::score);

    const std::string& host = context.GetAddresses().https;
    Json ranks = Json::array();
    int place = 0;
    int ownPlace = 0;
    for (const Standing& standing : standings) {
        if (++place <= kListLength) ranks.push_back(Entry(standing, place, host));
        if (standing.user == caller.user) ownPlace = place;
    }
    return {{"lastUpdateTime", context.NowMs() / 1000}, {"ranks", ranks}, {"me", Entry(caller, ownPlace, host)}};
}

}  // namespace KilnSandbox
