/*
 * Checks the card rules directly, over the whole deck, and the card game through its HTTP calls as
 * user 1. The service test stacks the deck, places wagers and lets time pass until the cards are
 * dealt and paid. Its steps build on one another: balances and periods follow from the calls
 * before them.
 */
#include "sandbox/services/CardTable.h"

#include <nlohmann/json.hpp>

#include "platform/net/NetTest.h"
#include "sandbox/services/Accounts.h"

namespace KilnSandbox {
namespace {

class CardTableService : public Kiln::Testing::NetTest {
protected:
    Json Call(const std::string& path, const Json& parameters = Json::object()) {
        Kiln::HttpRequest request{
            .url = Https(path), .method = "POST", .headers = {{"authorize-token", sandbox->TokenFor(1)}}};
        request.SetJsonBody(parameters.dump());
        return Json::parse(Fetch(request).body);
    }
    int Wager(const std::string& path, const char* pattern, std::int64_t kd) {
        return Call("/api/poker/three/" + path, {{"cardPattern", pattern}, {"kd", kd}})["errno"];
    }
    Json Result(const Json& period) { return Call("/api/poker/three/period/result", {{"period", period}}); }
    Json Snapshot() { return Call("/api/poker/three")["data"]; }
    std::int64_t Gold() { return Call("/api/user/wallet")["data"]["gold"]; }
};

TEST(CardRules, EveryHandOfTheDeckHasItsPattern) {
    // A card is its suit times 100 plus its rank, the ace being 14: index 0 gives 102 and index 51
    // gives 414.
    const auto card = [](int index) { return (index / 13 + 1) * 100 + index % 13 + 2; };
    std::map<std::string_view, int> hands;
    for (int a = 0; a < 52; ++a)
        for (int b = 0; b < a; ++b)
            for (int c = 0; c < b; ++c) ++hands[CardRules::PatternOf({card(a), card(b), card(c)}).name];
    // With c < b < a, each of the 22'100 hands is counted once. The 48 straight flushes are 12
    // runs in 4 suits, since the ace serves in both A-2-3 and Q-K-A. A flush that is no run counts
    // as `basic`.
    const std::map<std::string_view, int> expected = {
        {"three", 52}, {"straightFlush", 48}, {"straight", 720}, {"pair", 3744}, {"basic", 17'536}};
    EXPECT_EQ(hands, expected);
}

TEST_F(CardTableService, ChecksWagersAndPaysOnce) {
    // Two sevens and a nine, so the pair wins.
    sandbox->With([](Context& context) { context.Get<CardTable>().StackDeck({107, 207, 309}); });
    EXPECT_EQ(Wager("invest/increase", "pair", 100), CardTable::kNothingToRaise);
    EXPECT_EQ(Wager("invest", "flush", 100), kBadParameter);
    EXPECT_EQ(Wager("invest", "pair", 0), kBadParameter);
    EXPECT_EQ(Wager("invest", "pair", 10'001), kNotEnoughGold);
    EXPECT_EQ(Wager("invest", "pair", 100), 0);
    EXPECT_EQ(Wager("invest", "pair", 100), CardTable::kAlreadyBet);
    EXPECT_EQ(Wager("invest", "three", 50), 0);
    EXPECT_EQ(Wager("invest", "basic", 50), CardTable::kNoBetsLeft);
    EXPECT_EQ(Wager("invest/increase", "pair", 200), 0);
    // 10'000 less 100, 50 and 200: the refused wagers cost nothing.
    EXPECT_EQ(Gold(), 9650);

    const Json period = Snapshot()["invest"]["period"];
    EXPECT_FALSE(Snapshot().contains("result"));
    EXPECT_EQ(Result(period)["errno"], CardTable::kNotDealt);
    RunFor(60);
    EXPECT_EQ(Wager("invest/increase", "pair", 1), CardTable::kBettingClosed);
    EXPECT_EQ(Snapshot()["result"]["cardPattern"], "pair");
    RunFor(10);
    EXPECT_EQ(Snapshot()["invest"]["period"], period.get<int>() + 1);
    // The raise brought the stake on the pair to 300, which pays 900, while the 50 on `three` is
    // lost: 9650 + 900 = 10'550.
    EXPECT_EQ(Snapshot()["my"]["earnings"]["kd"], 900);
    EXPECT_EQ(Result(period)["data"]["result"]["cards"], Json({107, 207, 309}));
    EXPECT_EQ(Gold(), 10'550);

    StartSandbox();
    Restart();
    // The settled period is not paid a second time after the restart.
    EXPECT_EQ(Gold(), 10'550);
    EXPECT_EQ(Result(period.get<int>() + 1)["errno"], 0) << "the interrupted period has been dealt";
    EXPECT_EQ(Snapshot()["invest"]["period"], period.get<int>() + 2);
}

}  // namespace
}  // namespace KilnSandbox
