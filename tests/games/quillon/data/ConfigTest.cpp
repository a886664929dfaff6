/*
 * Puts tables, texts, tracking events and scene states through a launched game and checks what
 * comes out. Config and Tracking name one fixture, so the choice of suite does not change the
 * setup. Each test calls Launch before it works on the singletons behind Ins(). These are shared
 * state: a test that replaces a table reads the replacement in its later checks.
 */
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackConfigHelper.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/board/GameManager.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/DataTest.h"
#include "games/quillon/startup/ScenceHandler.h"
#include "games/quillon/startup/StartupChain.h"
#include "platform/toolkit/UiPackage.h"
#include "sandbox/services/Analytics.h"

namespace QuillonApp {
namespace {

using Config = DataTest;
using Tracking = DataTest;

TEST_F(Config, AFileThatLacksATableFailsWithItsComplaint) {
    Launch({});
    Scope listener;
    std::string complaint;
    DataEventListener::Hander()->Register<InGameResourcesInitEvent>(
        &listener, [&](const InGameResourcesInitEvent& event) { complaint = event.desc; });
    const auto config = GlobalConfig::Ins();

    // The closing brace is left off, so one string serves three uses: closed, it is five empty
    // tables without Extra; left open, it cannot be parsed; with Extra added, it loads.
    const std::string lists = R"({"Prop":[],"PanelProp":[],"Lang":[],"Stamina":[],"PropPrice":[])";
    // A table that is present but empty passes, so the first four texts each get further than the
    // last. The third lacks Stamina as well as PropPrice, yet the complaint is about the prices.
    for (const auto& [json, expected] : {std::pair<std::string, std::string>{"null", "道具配置表为空"},
                                         {R"({"Prop":[]})", "面板表为空"},
                                         {R"({"Prop":[],"PanelProp":[],"Lang":[]})", "商品价格表为空"},
                                         {lists + "}", "InitStable初始化失败,有空配置\nerr="},
                                         {lists, "解析配置文件stable失败\nerr="}}) {
        EXPECT_FALSE(config->InitStable(json));
        EXPECT_THAT(complaint, HasSubstr(expected));
    }
    EXPECT_FALSE(config->InitVolatile(std::string(R"({"Styles":[]})")));
    EXPECT_THAT(complaint, HasSubstr("风格或地图或关卡配置表为空"));

    // The unit arrives as text. An empty, unreadable or negative value becomes 300, while 0 is
    // accepted and stays 0.
    for (const auto& [text, unit] : {std::pair{"120", 120}, {"", 300}, {"abc", 300}, {"-5", 300}, {"0", 0}}) {
        EXPECT_TRUE(config->InitStable(lists + R"(,"Extra":{"PowerRecoverUnit":")" + text + "\"}}"));
        EXPECT_EQ(config->PowerRecoverUnit, unit) << text;
    }
}

TEST_F(Config, StylesAreSortedAndUnlockByClearedLevels) {
    Launch({.level = 10});
    // Being on level 10 is not enough; its state must be Succeed. An unknown Type stays locked,
    // even with a Val of 0.
    const StyleConfig locked{.UnlockWay = R"({"Type":"CompleteLevels","Val":10})"};
    EXPECT_FALSE(locked.IsUnlock());
    CurrentLevel().LeveState = LevelCompleteState::Succeed;
    EXPECT_TRUE(locked.IsUnlock());
    EXPECT_FALSE(StyleConfig{.UnlockWay = R"({"Type":"Other","Val":0})"}.IsUnlock());

    GlobalConfig::Ins()->InitVolatile(
        std::string(R"({"Levels":[],"Styles":[{"Id":3,"Weight":5},{"Id":1,"Weight":5},{"Id":2,"Weight":9}]})"));
    std::string order;
    for (const StyleConfig& style : LevelConfigHelper::Ins()->GetStyleConfig()) order += EnumName(style.Id) + " ";
    EXPECT_EQ(order, "T_90 T_00 T_7080 ");
}

TEST_F(Config, RewardsKeepTheirOrderAndBadPairsAreSkipped) {
    Launch({});
    using enum ItemTypeEnum;
    // 18 is Acorn, with a count beyond 32 bits, and 3 is Broom. 500 is no known type, so its pair
    // is dropped and its neighbours are kept.
    EXPECT_THAT(LevelConfigHelper::GetItemsDictionaryByString("18,5000000000;;500,1;3,2;"),
                ElementsAre(Pair(Acorn, 5'000'000'000), Pair(Broom, 2)));
    // Type 2 comes twice and keeps its first count, 1 and not 5. The pieces "3", "x,1" and "1,y"
    // lack a usable type or count and are dropped.
    EXPECT_THAT(LevelConfigHelper::GetItemsDictionaryByString("3;x,1;2,1;2,5;1,y;4,1"),
                ElementsAre(Pair(Magnifier, 1), Pair(Gramophone, 1)));
    EXPECT_THAT(TakeErrors(), SizeIs(4));
}

TEST_F(Config, EveryItemIconIsAPictureOfTheStartPagesPackages) {
    Launch({});
    using enum ItemTypeEnum;
    for (const auto item :
         {MarkPen, Magnifier, Broom, Gramophone, Frozen, ChangeMusic, InfinitePower_5, Power, Acorn, Postcard})
        EXPECT_TRUE(UiPackage::Picture(ItemDataHelper::ItemIconUrl(item))) << EnumName(item);
}

TEST_F(Config, TextsFollowTheLanguageAndFillTheirPlaceholders) {
    Launch({}, {.language = 1});
    const auto texts = LanguageHelper::Ins();
    EXPECT_EQ(GameText(26), "掃帚");
    EXPECT_EQ(texts->GetInfinitePower(ItemTypeEnum::InfinitePower_60), "1小時");
    EXPECT_EQ(texts->GetInfinitePower(ItemTypeEnum::SkipLevel), "");

    // The sign æ is the placeholder. The first argument contains one itself, and "Ræv of 7" shows
    // that inserted text is not searched again; otherwise 7 would land inside the name.
    texts->Init({.Lang = std::vector<LanguageConfig>{{.ID = 1, .EN = "æ of æ"}}}, EnumLanguage::EN_GB);
    EXPECT_EQ(GameText(1, "Ræv", 7), "Ræv of 7");
    EXPECT_EQ(GameText(2, 7), "empty");
    EXPECT_FALSE(texts->LanguageSimpleToTradition(std::make_shared<MusicData>()));
}

TEST_F(Config, TheHostConvertsASongUnlessItsAnswerDoesNotMatch) {
    Launch({}, {.language = 3});
    const auto convert = [&](const std::string& title) {
        const auto song = std::make_shared<MusicData>(MusicData{
            .MusicName = title, .Singer = "乐队", .Sentences = {{.ALyric = {{.Context = "𠮷"}, {.Context = "风"}}}}});
        *GameManager::translateFinish = false;
        // The flag was reset just before, because an earlier conversion leaves it true and Await
        // would return ahead of the new answer.
        EXPECT_TRUE(LanguageHelper::Ins()->LanguageSimpleToTradition(song));
        Await("the answer", [] { return *GameManager::translateFinish; });
        const auto& line = song->Sentences[0].ALyric;
        return song->Singer + song->MusicName + line[0].Context + line[1].Context;
    };
    EXPECT_EQ(convert("纸船"), "樂隊紙船𠮷風");
    // A bar in the title leaves the entire song as it was, singer and lyrics included, yet the
    // flag still turns true and ends the wait.
    EXPECT_EQ(convert("纸|船"), "乐队纸|船𠮷风");
}

TEST_F(Tracking, EachEventFillsItsPlaceholdersInOrder) {
    Launch({.level = 8, .acorns = 9, .power = 31, .items = {{ItemTypeEnum::Broom, 2}, {ItemTypeEnum::MarkPen, 0}}});
    const auto play = EventBlackboard::Ins();
    play->gameId = "id";
    // Two derived values recur in the table: the time, 5 + 10 = 15, and the progress, 1 of 3
    // sentences or 33.33333%.
    play->SetContinueAddTime(10);
    play->SetCostTime(5);
    play->SetTotalSentence(3);
    play->SetEliminateSentence(1);

    using enum TrackingEventsEnum;
    // Some values are worked out from the arguments: AddPower gives 31 - 5 = 26, and BuyAcorn
    // gives 1000 - 600 = 400. Others come from the player: LevelTimeout lists Broom 2 but not
    // MarkPen, whose count is 0.
    const struct {
        TrackingEventsEnum kind;
        std::vector<TrackingArg> args;
        const char* values;
    } cases[] = {
        {EnterGame, {"way"}, "way"},
        {ChangeSettings, {}, "主界面 开 开 100 0"},
        {OpenPowerPanel, {"way"}, "way 31"},
        {AddPower, {"way", 5, 31, 50}, "way 5 26 50"},
        {OpenAcornPanel, {"way"}, "way 9"},
        {BuyAcorn, {600, 1000, 50, 60}, "600 400 50 60 0"},
        {SelectStyle, {StyleType::T_90, StyleType::T_00}, "T_90 8 T_00 1"},
        {ClickStart, {}, "T_90 1 8 2011 31 非无限体力 id"},
        {OpenPausePanel, {"way"}, "way T_90 1 8 2011 33.33333% 15 id"},
        {ClickExitLevel, {}, "T_90 1 8 2011 33.33333% 15 id"},
        {CloseFailPanel, {}, "T_90 1 8 2011 33.33333% 15 id"},
        {SuccessPanel, {3, "reward"}, "T_90 1 8 2011 15 3 reward id"},
        {LevelTimeout, {}, "T_90 1 8 2011 33.33333% Broom 2 9 0 id"},
        {ClickSkipLevel, {"way", 200}, "T_90 1 8 2011 33.33333% way 200 9 15 id"},
        {ClickContinueLevel, {"way", 90}, "T_90 1 8 2011 33.33333% 15 way 90 9 id"},
        {BuyItemSuccess, {"扫帚", 100}, "扫帚 9 100 id"},
        {UseItemSuccess, {ItemTypeEnum::Broom}, "Broom 15 T_90 1 8 2011 33.33333% id"},
        {FindMapFail, {"进关卡", StyleType::T_90, 5}, "T_90 5 进关卡"},
    };
    for (const auto& [kind, args, expected] : cases) {
        const auto values = EventTrackingHelper::ValuesOf(kind, args);
        EXPECT_EQ(Strings::Join(values, " "), expected);

        std::string name = EnumName(kind);
        name[0] = static_cast<char>(std::tolower(name[0]));
        const std::string pattern = EventTrackConfigHelper::Ins()->GetDataByEventName(name);
        // Each brace opens one placeholder of the configured pattern, so a value added on one side
        // alone fails here.
        EXPECT_EQ(std::ranges::count(pattern, '{'), std::ssize(values)) << name;
    }
}

TEST_F(Tracking, EventsReachTheServerWithTheirRewardWhole) {
    Launch({}, {.extra = {{"postcardId", 101}}});
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::SuccessPanel,
                                          {3, RewardItem{2, 40, 0, {{ItemTypeEnum::Broom, 1}}}});
    driver->Wait(3);
    TakeErrors();
    std::map<std::string, KilnHost::Json> details;
    Sandbox().With([&](KilnSandbox::Context& context) {
        for (const auto& envelope : context.Get<KilnSandbox::Analytics>().Envelopes()) {
            for (const auto& event : envelope.value("events", KilnHost::Json::array()))
                details[event.at("event")] = event.at("details");
        }
    });
    EXPECT_EQ(details["enterGame"]["entry"], "点击明信片进入游戏");
    // The reward travels as JSON text inside a string, so its own commas and quotes must survive.
    EXPECT_EQ(details["successPanel"]["reward"], R"({"Power":2,"Acorn":40,"PostcardID":0,"itemDatas":{"Broom":1}})");
}

// The handler makes the states from their type alone, so the test has no instance to ask and
// gathers the calls here.
std::string stateCalls;

template <char Name>
struct State : IScence {
    void Init() override { stateCalls += fmt::format("init{} ", Name); }
    void Run() override { stateCalls += fmt::format("run{} ", Name); }
    void Disable() override { stateCalls += fmt::format("disable{} ", Name); }
};

TEST_F(Config, ASceneStateIsMadeOnceAndReused) {
    Launch({});
    stateCalls.clear();
    ScenceHandler::Ins()->Run<State<'A'>>();
    ScenceHandler::Ins()->Run<State<'B'>>();
    ScenceHandler::Ins()->Run<State<'A'>>();
    // The old state is disabled before the new one is made. The return to A brings a run but no
    // second init, so its instance was kept.
    EXPECT_EQ(stateCalls, "initA runA disableA initB runB disableB runA ");
}

}  // namespace
}  // namespace QuillonApp
