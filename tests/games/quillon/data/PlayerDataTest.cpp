/*
 * Checks the player's record: its stored form, the changes of power, acorns and items, and its
 * exchange with the server. Power is tied to a clock that tells when it will be full, so changes
 * of one are checked against the other. Records carry versions that decide between the local and
 * the server's copy. Uploads go on after the call that starts them, so tests wait before they look
 * at the server.
 */
#include "games/quillon/data/DataTest.h"
#include "sandbox/services/Accounts.h"

namespace QuillonApp {
namespace {

using GameDataEx::AlterCurrency;
using GameDataEx::GetPowerRecoverRemaining;
using PlayerData = DataTest;

TEST_F(PlayerData, TheStoredFormKeepsItsKeys) {
    const std::string stored =
        R"({"BaseData":{"PowerN":7,"AcornN":8,"GoldN":9,"RecoveryPowerTime":{"Value":10},"PowerInfinite":{"Value":11}},)"
        R"("GameData":{"UnlockItems":[1],"toolsGuide":[2],"Guide":3,"guidePostcardId":-1,"Items":[{"itemType":9,"count":2}]},)"
        R"("LevelData":{"GameStyleRemind":{"Value":1},"LevelStyle":{"Value":3},)"
        R"("levelInfos":{"T_90":{"styleType":2,"LevelId":5,"MapId":6,"LeveState":2}}},)"
        R"("SettingData":{"AudioMute":{"Value":true},"ShakeMute":{"Value":false}},)"
        R"("WeekRecordData":{"WeekLevelClearNum":{"20260105":4}},"Version":12,"TotalDataVersion":13})";
    // The text must come back character by character, which pins the key names, their order, the
    // Value wrappers and the enum numbers. A renamed field would no longer find its value in
    // records already stored.
    EXPECT_EQ(ToJsonText(FromJsonText<UserData>(stored)), stored);
}

TEST_F(PlayerData, ChangesOfPowerMoveTheRecoveryClock) {
    Launch({});
    // Times are seconds from now, full power is 30 and one point takes 300 s. From a full 30,
    // spending 5 sets the clock to 1500; from 33 only 2 points are lacking, so 600. A running
    // clock moves by the change: 1400 + 1500 = 2900. Spending 5 with 2 left adds just 600 to 8300.
    // A gain moves the clock back only with isRefreshTime, and no further than now.
    const struct {
        int power, fullIn, change;
        bool isRefreshTime;
        int powerAfter, fullInAfter;
    } cases[] = {
        {30, -50, -5, false, 25, 1500},  {33, 0, -5, false, 28, 600},
        {25, 1400, -5, false, 20, 2900}, {20, 2900, 5, true, 25, 1400},
        {20, 2900, 5, false, 25, 2900},  {28, 500, 5, true, 33, 0},
        {2, 8300, -5, false, 0, 8900},   {30, 0, 20'000'000, true, 9'999'999, 0},
    };
    const std::int64_t now = Extension::Timestamp();
    for (const auto& row : cases) {
        BaseData base(row.power);
        base.SetRecoveryPowerTime(now + row.fullIn);
        AlterCurrency(base, EconomyType::Power, row.change, false, row.isRefreshTime);
        EXPECT_EQ(base.PowerN, row.powerAfter) << row.power << " " << row.change;
        EXPECT_EQ(base.GetRecoveryPowerTime() - now, row.fullInAfter) << row.power << " " << row.change;
    }

    // A listener that asks for the recovery in mid-change must not find a clock that stands for full power.
    Scope listener;
    BaseData& base = Player().BaseData;
    base.SetRecoveryPowerTime(now - 60);
    DataEventListener::Hander()->Register<RecoveryPowerTimeChangeEvent>(&listener,
                                                                        [&] { GetPowerRecoverRemaining(base); });
    // If the listener found 25 points beside a clock that has run out, it would fill them up to 30
    // again and undo the spending.
    AlterCurrency(base, EconomyType::Power, -5);
    EXPECT_EQ(base.PowerN, 25);

    // With a unit of 0 there is nothing to wait for: the next query fills the power at once,
    // without dividing by the unit.
    GlobalConfig::Ins()->PowerRecoverUnit = 0;
    GetPowerRecoverRemaining(base);
    EXPECT_EQ(base.PowerN, 30);
}

TEST_F(PlayerData, PowerRecoversOverARestartAndAClockSetBackLowersItOnce) {
    const auto powerAfterRestart = [&](double clockOffset) {
        GameDataHander::Ins()->Upload();
        options.clockOffset = clockOffset;
        RestartHost();
        Relaunch();
        // The query itself updates the power, so repeating it shows that a clock set back takes
        // points away once and not at each call.
        for (int tick = 0; tick < 5; ++tick) GetPowerRecoverRemaining(Player().BaseData);
        return Player().BaseData.PowerN;
    };
    Launch({});
    AlterCurrency(Player().BaseData, EconomyType::Power, -10);
    const std::int64_t fullTime = Player().BaseData.GetRecoveryPowerTime();
    // Spending 10 leaves 20 and a clock 3000 s ahead. At +1000 s there are 2000 s left, or 7
    // points begun, so 30 - 7 = 23. At -800 s there are 3800 s left, or 13 points, so 17. The full
    // time itself does not move.
    EXPECT_EQ(powerAfterRestart(1000), 23);
    EXPECT_EQ(powerAfterRestart(-800), 17);
    EXPECT_EQ(Player().BaseData.GetRecoveryPowerTime(), fullTime);
    EXPECT_EQ(powerAfterRestart(4000), 30);
}

TEST_F(PlayerData, CountsNeverFallBelowZeroAndAreAnnounced) {
    Launch({.acorns = 3});
    AlterCurrency(Player().BaseData, EconomyType::Acorn, -10);
    EXPECT_EQ(Player().BaseData.AcornN, 0);

    Scope listener;
    std::vector<std::int64_t> counts;
    DataEventListener::Hander()->Register<ItemOwnerCountData>(
        &listener, [&](const ItemOwnerCountData& item) { counts.push_back(item.count); });
    GameData& data = Player().GameData;
    GameDataEx::SubItem(data, ItemTypeEnum::InfinitePower_10);
    GameDataEx::AddItem(data, ItemTypeEnum::InfinitePower_10, 2);
    EXPECT_EQ(data.GetInfinitTime(), 20);
    for (int use = 0; use < 3; ++use) GameDataEx::SubItem(data, ItemTypeEnum::InfinitePower_10);
    // Five calls but four announcements: taking from an item that was never owned is silent, while
    // taking from an entry that has fallen to zero announces 0 again.
    EXPECT_THAT(counts, ElementsAre(2, 1, 0, 0));
}

TEST_F(PlayerData, TheNewerRecordWinsAndATieKeepsTheLocalOne) {
    Launch({});
    const auto record = [](int version, int acorns) {
        UserData data = Player();
        data.TotalDataVersion = version;
        data.BaseData.AcornN = acorns;
        return data;
    };
    constexpr int kLocal = 1, kServer = 2;
    // The acorn count marks whose record won. A server version of -1 stands for an empty answer,
    // which leaves the local record in place.
    for (const auto [local, server, winner] :
         {std::array{5, 6, kServer}, {6, 6, kLocal}, {7, 6, kLocal}, {3, -1, kLocal}}) {
        PlayerInfoPrefs::SetUserData(record(local, kLocal));
        EXPECT_TRUE(GameDataHander::Ins()->InitUserData(server < 0 ? "" : ToJsonText(record(server, kServer))));
        EXPECT_EQ(Player().BaseData.AcornN, winner) << local << " against " << server;
    }
}

TEST_F(PlayerData, KeyItemsAreAdoptedOrUploadedByTheirVersions) {
    Launch({});
    constexpr int kRecord = 10, kLocal = 20, kServer = 30, kNone = -1;
    const auto keyItems = [](int version, int acorns) {
        return KeyItemsData{BaseData(30, acorns, 999), {{ItemTypeEnum::Broom, acorns}}, version};
    };
    // The player's record has version 6. The higher of the local and server versions replaces it
    // if above 6, and a tie between those two goes to the local one. If both are below 6, the
    // record stays and is uploaded; at exactly 6 it stays without an upload.
    const struct {
        int local, server, winner, version;
        bool uploads;
    } cases[] = {
        {7, 5, kLocal, 7, false},  {5, 8, kServer, 8, false},    {7, 7, kLocal, 7, false},     {4, 5, kRecord, 6, true},
        {6, 6, kRecord, 6, false}, {7, kNone, kLocal, 7, false}, {5, kNone, kRecord, 6, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(fmt::format("local {}, server {}", row.local, row.server));
        Player().BaseData = BaseData(30, kRecord, 50);
        Player().GameData.Items = {{ItemTypeEnum::Broom, kRecord}};
        Player().Version = 6;
        PlayerInfoPrefs::SetKeyItemsData(keyItems(row.local, kLocal));
        // Emptied before each row, so any text found there afterwards is an upload of this row.
        WithServer([](KilnSandbox::LyricGame& server) { server.Store(1, "KeyItems", ""); });

        EXPECT_TRUE(GameDataHander::Ins()->InitKeyItemsData(
            row.server == kNone ? "" : ToJsonText(keyItems(row.server, kServer))));
        driver->Wait(0.3);
        EXPECT_EQ(Player().BaseData.AcornN, row.winner);
        EXPECT_EQ(GameDataEx::GetItemsCountByType(Player().GameData, ItemTypeEnum::Broom), row.winner);
        // Both sets of key items carry 999 gold, yet the record keeps its 50: gold is not adopted.
        EXPECT_EQ(Player().BaseData.GoldN, 50);
        EXPECT_EQ(Player().Version, row.version);
        EXPECT_EQ(!OnServer("KeyItems").empty(), row.uploads);
    }
}

TEST_F(PlayerData, AClearGrantsItsItemsAndCountsWithoutAdvancing) {
    Launch({.level = 4, .propGuidesDone = false});
    Player().LevelData.UpdataLevelState(StyleType::T_90, LevelCompleteState::FirstSucceed);
    // A copy, because GetRewards raises both versions in the live record.
    const UserData before = Player();
    Player().GameData.GetRewards();
    driver->Wait(0.3);

    const auto stored = FromJsonText<UserData>(OnServer("BaseData"));
    EXPECT_EQ(stored.LevelData.GetLevelIDByStyle(StyleType::T_90), 4);
    EXPECT_EQ(stored.Version, before.Version + 1);
    EXPECT_EQ(stored.TotalDataVersion, before.TotalDataVersion + 1);
    EXPECT_EQ(GameDataEx::GetItemsCountByType(stored.GameData, ItemTypeEnum::Broom), 1);
    EXPECT_THAT(stored.GameData.toolsGuide,
                ElementsAre(ItemTypeEnum::MarkPen, ItemTypeEnum::Magnifier, ItemTypeEnum::Broom));

    // The week counts this one clear, while the total is the level reached, 4.
    for (const auto& [period, score] : {std::pair{"week", 1}, {"total", 4}}) {
        KilnHost::Json ranking;
        driver->Phone().Server().Call({.path = "/v2/api/game/rank",
                                       .parameters = {{"game", "Quillon"}, {"range", "world"}, {"periodType", period}}},
                                      [&](const auto& reply) { ranking = reply.data; });
        driver->Wait(0.3);
        EXPECT_EQ(ranking["me"]["rankValue"], score);
    }
}

TEST_F(PlayerData, StagesClearedOfflineTravelWithTheNextClear) {
    const auto stages = [&] {
        std::vector<std::pair<int, int>> found;
        WithServer([&](KilnSandbox::LyricGame& server) { found = server.Stages(1); });
        return found;
    };
    Launch({.level = 4});
    Refuse(kUserDataPath);
    ClearLevel();
    ClearLevel();
    driver->Wait(1);
    EXPECT_THAT(stages(), IsEmpty());

    // The third clear gets through; the fourth is queued meanwhile, and its own upload fails.
    Heal();
    // With skip = 1 the first upload passes and later ones fail. So the third clear delivers
    // levels 4, 5 and 6 together, and level 7 stays in the queue for another time.
    Sandbox().SetFault({.path = kUserDataPath, .kind = FaultKind::Status, .skip = 1});
    ClearLevel();
    ClearLevel();
    driver->Wait(1);
    TakeErrors();
    EXPECT_THAT(stages(), ElementsAre(Pair(2, 4), Pair(2, 5), Pair(2, 6)));
    EXPECT_THAT(GameDataHander::Ins()->GetTobeUploadLevelData().GetDataList(),
                ElementsAre(Field(&RequestStruct::HttpStageData::id, 7)));
}

TEST_F(PlayerData, APurchaseDebitsGoldAndStoresTheItemsOrDoesNeither) {
    Launch({.acorns = 600});
    // Turns a request with a callback into a returned reply. The wait must end before the function
    // does, since the callback writes to a local variable.
    const auto call = [&](FunctionRef<void(ReplyHandler)> request) {
        std::optional<HttpReply> reply;
        request([&](const HttpReply& given) { reply = given; });
        Await("the reply", [&] { return reply.has_value(); });
        return *reply;
    };
    const auto shop = call([](auto done) {
                          QuilloHttpHelper::Ins()->GetProducts(done);
                      }).Read<RequestStruct::HttpProductListResponse>();
    const auto buy = [&](auto done) { QuilloHttpHelper::Ins()->PostBuyProduct(shop.products.at(0), Player(), done); };
    EXPECT_EQ(call(buy).Read<RequestStruct::HttpGoldResponse>().gold, 9400);

    // Leaves 400 of the 9400 gold, too little for the same product. The acorns are raised to 1200
    // locally before the second attempt, so the 600 still on the server shows that a refused
    // purchase stored nothing.
    Sandbox().With([](KilnSandbox::Context& context) { context.Get<KilnSandbox::Accounts>().Debit(1, 9000); });
    Player().BaseData.AcornN = 1200;
    EXPECT_FALSE(call(buy).success);
    TakeErrors();
    EXPECT_EQ(FromJsonText<KeyItemsData>(OnServer("KeyItems")).BaseData.AcornN, 600);
}

}  // namespace
}  // namespace QuillonApp
