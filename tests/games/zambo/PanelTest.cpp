/*
 * Plays the Zambo game through its buttons, its logic and published messages, and checks what the
 * panels then show. The Panels fixture adds helpers for the menu and the portrait queue to the
 * shared game fixture, and its tests call SitDown first so that the table is up before a panel is
 * touched. Two tests cut a download or a slide short and compare texture counts or positions with
 * values taken earlier in the same test. The test of the amounts needs no running game.
 */
#include <fmt/format.h>

#include "framework/language/LanguageManager.h"
#include "games/zambo/ZamboTest.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/language/ZamboLanguage.h"
#include "games/zambo/ui/ResCacher.h"
#include "games/zambo/ui/UIOnlinePlayerPanel.h"
#include "games/zambo/ui/UISettlementPanel.h"
#include "games/zambo/ui/UVAnimComponent.h"

namespace Zambo {
namespace {

class Panels : public ZamboTest {
protected:
    // The first wait lets the menu appear before one of its entries is tapped, the second gives
    // the host time to put up its prompt.
    void ChooseFromMenu(const std::string& button) {
        driver->Tap("Btn_More");
        driver->Wait(0.2);
        driver->Tap(button);
        driver->Wait(0.5);
    }

    // The id is the portrait's file name, so a request path tells whose portrait was asked for.
    std::vector<User> Players(std::initializer_list<int> ids) {
        std::vector<User> players;
        for (const int id : ids)
            players.push_back(
                {.userId = id,
                 .portrait = fmt::format("{}/static/portraits/{}.png", Sandbox().GetAddresses().https, id)});
        return players;
    }

    /// Of each slot in the queue's order: its x, and whether it shows a downloaded portrait.
    static std::string Slots() {
        std::vector<std::string> slots;
        for (const Transform* slot :
             The<Transform>("UIGamePanel/UIOnlinePlayerPanel/Parent/PortraitQueue")->Children()) {
            const bool isDefault =
                slot->GetComponentInChildren<RawImage>(true)->GetTexture() == ResCacher::Ins()->DefaultPortraitTexture;
            // Transparency is looked at first, so a slot with alpha 0 counts as hidden whatever
            // texture it still holds.
            const char* look = slot->GetComponent<CanvasGroup>()->Alpha() == 0 ? "hidden"
                               : isDefault                                     ? "default"
                                                                               : "own";
            slots.push_back(fmt::format("{} {}", slot->LocalPosition().x, look));
        }
        return Strings::Join(slots, ", ");
    }
};

// The cases sit on both sides of the first separator, 999 and 1,000, and show that a minus sign
// does not count as a digit of the group.
TEST(Amounts, HaveThousandsSeparators) {
    for (const auto [kd, text] :
         {std::pair{0, "0"}, {999, "999"}, {1000, "1,000"}, {-100'000, "-100,000"}, {1'234'567, "1,234,567"}})
        EXPECT_EQ(ZamboHelper::KdFormatStr(kd), text);
}

TEST_F(Panels, TheMenuOpensEachPageOfThePeriod) {
    SitDown();
    // The expected paths below carry a fixed period, so they can match only while this holds.
    ASSERT_EQ(Logic()->CurrentPeriod, 1001);
    const std::pair<const char*, const char*> pages[] = {
        {"Btn_GameRule", "/zambo/test/game-rules"},
        {"Btn_TodayRank", "/zambo/test/today-ranking?period=MTAwMQ=="},
        {"Btn_History", "/zambo/test/history-results?period=MTAwMQ=="},
        {"Btn_BettingRecord", "/zambo/test/betting-record?period=MTAwMQ=="},
        {"Btn_LuckyLottery", "/zambo/test/lucky-draw"}};
    for (const auto& [button, path] : pages) {
        ChooseFromMenu(button);
        ASSERT_TRUE(HostPrompt()) << button;
        EXPECT_EQ(HostPrompt()->message, Sandbox().GetAddresses().https + path);
        EXPECT_EQ(HostPrompt()->sheetHeight, Strings::Contains(path, "lucky") ? 1 : 0.5f);
        // Choosing an entry also closes the menu; answering the prompt then clears the way for the
        // next round of the loop.
        EXPECT_FALSE(IsVisible(button));
        driver->Answer(true);
    }

    ChooseFromMenu("Btn_History");
    Logic()->CloseWebview(false);
    EXPECT_TRUE(HostPrompt()) << "only the players' page gives way to the cards";
    driver->Answer(true);
    Stake("pair", 100);
    driver->Tap("Btn_UserList");
    ASSERT_TRUE(HostPrompt());
    Logic()->CloseWebview(false);
    EXPECT_FALSE(HostPrompt());

    ChooseFromMenu("Btn_CloseGame");
    driver->Answer(true);
    AwaitLoadState(3);
}

TEST_F(Panels, OnlyAnAdministratorCanClose) {
    // User 2 stands for a player without the right to close; the default user 1 closes the game in
    // the test above.
    SitDown(2);
    driver->Tap("Btn_More");
    AwaitVisible("Btn_History");
    EXPECT_FALSE(IsVisible("Btn_CloseGame"));
    Logic()->ShowNetRetry();
    AwaitVisible("Btn_Retry");
    EXPECT_FALSE(IsVisible("UIRetryPanel/BtnParent/Btn_Close"));
    // Called directly, past the hidden buttons, to show that the logic itself refuses: it leaves a
    // toast and the scene stays.
    Logic()->CloseGame(false);
    driver->Wait(1);
    EXPECT_EQ(driver->Phone().GetOverlays().Toast(), "只有房間管理員才能關閉遊戲");
    EXPECT_EQ(driver->Scene(), "ZamboScene");
}

TEST_F(Panels, PortraitsScrollInTurnAndAResetRestoresTheSlots) {
    SitDown();
    const auto panel = UIOnlinePlayerPanel::Ins();
    // Counted before the first portrait is downloaded, so that the count has to return to this
    // value once the queue is emptied.
    const int textures = Counter("textures");
    TakeRequestPaths();
    // Five players are announced twice, yet exactly three portraits are requested, those of the
    // first three ids in reverse order, and the fourth slot stays hidden.
    for (int twice = 0; twice < 2; ++twice) Logic()->RefrushPlayingUser({5, Players({1, 2, 3, 4, 5})}, true);
    driver->Wait(1);
    EXPECT_THAT(TakeRequestPaths("/static"), ElementsAre(EndsWith("/3.png"), EndsWith("/2.png"), EndsWith("/1.png")));
    EXPECT_EQ(Slots(), "14 own, 34 own, 54 own, 74 hidden");
    EXPECT_EQ(TextOf("Text_OnlineText"), "5人在玩");

    // The one delayed request is still under way when the panel is reset 0.06 seconds later, so
    // its portrait arrives for a slot that no longer wants it.
    Sandbox().SetFault({.path = "/static", .kind = FaultKind::Delay, .times = 1, .value = 1});
    panel->SetUser(Players({6}));
    driver->Wait(0.06);
    panel->ResetPanel();
    driver->Wait(2);
    EXPECT_EQ(Slots(), "14 hidden, 34 hidden, 54 hidden, 74 hidden");
    EXPECT_EQ(Counter("textures"), textures) << "the late portrait is destroyed too, and the default is not";

    // A player without a portrait address gets the default picture, and a single player lands in
    // the third slot, at x 54.
    Logic()->RefrushPlayingUser({1, {{.userId = 9}}}, true);
    driver->Wait(0.5);
    EXPECT_EQ(Slots(), "14 hidden, 34 hidden, 54 default, 74 hidden");
}

TEST_F(Panels, ASettlementThatIsCutShortLeavesNoTraceInTheNext) {
    SitDown();
    Stake("pair", 100);
    const auto panel = UISettlementPanel::Ins();
    const auto places = [] {
        return std::pair(The<Transform>("UISettlementPanel/LeftMoveParent")->LocalPosition(),
                         The<Transform>("UISettlementPanel/BottomParent")->LocalPosition());
    };
    // The duration decides how far the panel gets: 1.5 seconds bring it to rest, 0.1 seconds leave
    // it in the middle of its slide.
    const auto show = [&](int portrait, double seconds) {
        panel->SetUsers({{.user = Players({portrait}).front(), .kd = 300}});
        panel->Show(true, 5, false);
        driver->Wait(seconds);
    };
    show(2, 1.5);
    const auto atRest = places();
    const int textures = Counter("textures");
    EXPECT_TRUE(panel->Host().Find("Effect/FailedRain")->IsActiveSelf());
    panel->Show(false, 0, true);

    // The portrait of player 3 is held back until after its panel has been hidden, and must not
    // replace or add to that of player 4.
    Sandbox().SetFault({.path = "/static", .kind = FaultKind::Delay, .times = 1, .value = 1});
    show(3, 0.1);
    // The rain had been on in the first showing, so finding it off this early proves that hiding
    // the panel reset it.
    EXPECT_FALSE(panel->Host().Find("Effect/FailedRain")->IsActiveSelf());
    panel->Show(false, 0, true);
    show(4, 1.5);
    // A slide that took its target from wherever the interrupted one had stopped would end
    // somewhere else.
    EXPECT_EQ(places(), atRest);
    EXPECT_EQ(Counter("textures"), textures) << "the replaced portrait and the late one are destroyed";
}

TEST_F(Panels, AButtonThatLocksUnderTheFingerRegainsItsSize) {
    SitDown();
    const KilnHost::ScreenObject button = driver->Require("Ya_pair");
    driver->Pointer(KILN_POINTER_DOWN, button.Center());
    driver->Wait(0.2);
    // A pressed button shrinks to four fifths: one 100 wide would measure 80, give or take 1.
    EXPECT_NEAR(driver->Require("Ya_pair").width, 0.8 * button.width, 1);
    // The player's own stake rises to 100,000 while the finger is still down, so the release meets
    // a locked button: it must grow back but open no dialog.
    Publish("pokerThreeIncreaseInvest", {{"my", {{"userId", 1}, {"cards", {{"pair", 100'000}}}}}});
    driver->Pointer(KILN_POINTER_UP, button.Center());
    driver->Wait(0.2);
    EXPECT_NEAR(driver->Require("Ya_pair").width, button.width, 1);
    EXPECT_EQ(TextOf("Ya_pair/Text_AddValue"), "100,000");
    EXPECT_FALSE(HostPrompt());
}

TEST_F(Panels, ASheetPlaysItsCellsAndStopsOnTheLast) {
    SitDown();
    const auto object = SceneObject::Create("Sheet");
    // The object stays inactive until the image and the grid are set, so that whatever runs on
    // activation finds them in place.
    object->SetActive(false);
    const auto sheet = object->AddComponent<UVAnimComponent>();
    sheet->MainImage = object->AddComponent<RawImage>();
    sheet->WidthBit = 2;
    sheet->HeightBit = 2;
    object->SetActive(true);

    std::vector<std::string> steps;
    sheet->SetFrameCallback([&](int frame) {
        const Rect uv = sheet->MainImage->UvRect();
        steps.push_back(fmt::format("{}: {} {}", frame, uv.x, uv.y));
    });
    sheet->Play([&] { steps.emplace_back("end"); }, 1);
    driver->Wait(1);
    // Two columns by two rows make steps of 0.5, read from the top row down: frame 1 is top right,
    // frame 2 bottom left, frame 3 bottom right. The callback is not called for frame 0, and the
    // end is reported just before the last frame's callback.
    EXPECT_THAT(steps, ElementsAre("1: 0.5 0.5", "2: 0 0", "end", "3: 0.5 0"));
}

TEST_F(Panels, TextsFollowTheLanguage) {
    SitDown();
    EXPECT_EQ(ZamboLanguage::GetLanguageStr(999), "");
    LanguageManager::Instance()->SetCurrentSystemLanguage(EnumLanguage::EN_GB);
    EXPECT_EQ(TextOf("Btn_More/Text"), "More");
    LanguageManager::Instance()->SetCurrentSystemLanguage(EnumLanguage::JA);
    // A language without a text for the key yields an empty string, as an unknown key does, and
    // not the text of another language.
    EXPECT_EQ(ZamboLanguage::GetLanguageStr(LanguageConfigKey::Bet), "");
}

}  // namespace
}  // namespace Zambo
