/*
 * Plays the postcard album as a player would and checks what the screen shows, what the server was
 * asked and what the player is credited. A test puts cards on the server or sets faults, opens the
 * album and then works it by taps on named elements, with waits that let animations and answers
 * run. Request paths, toasts and errors pile up until they are taken, so a test empties them just
 * before the steps it wants to count. A fault must be set before the tap whose request it should
 * hit, and it stays in force until it is replaced, lifted or used up.
 */
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/postcards/PostcardJourney.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "platform/engine/render/Texture.h"

namespace QuillonApp::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class PostcardAlbum : public PostcardJourney {
protected:
    // Drags 1000 pixels up the screen in 0.15 seconds, which carries a list towards its end, then
    // waits `settle` seconds. The paging test relies on the short total, so that several flings
    // fit into one slow answer.
    void Fling(double settle) {
        driver->Drag({{375, 1400}, {375, 400}}, 0.15);
        driver->Wait(settle);
    }
};

TEST_F(PostcardAlbum, AWonCardIsRevealedGuidedToAndSentToAFriend) {
    LaunchIntoLevel({.postcardGuideDone = false});
    SolveLevel();
    Await("the delivery", [&] { return !Delivered().empty(); });
    Tap("btn_close");
    AwaitVisible("tip_click");
    driver->Wait(1);
    driver->Tap(KilnHost::Point{375, 1300});
    driver->Wait(0.9);
    Shot("postcard-reveal-wrapped");
    driver->Wait(1.3);
    Shot("postcard-reveal");
    EXPECT_THAT(TextOf("card1/lyric"), HasSubstr("春天"));
    // It names no sender, so its lyric takes the sender area's place rather than leave it empty.
    const KilnHost::ScreenObject card = driver->Require("card/card1");
    const KilnHost::ScreenObject lyric = driver->Require("card/card1/lyric");
    EXPECT_FALSE(IsVisible("card/card1/userInfo"));
    EXPECT_LT(card.y + card.height - (lyric.y + lyric.height), card.height * 0.05f);

    driver->Wait(1.55);
    Shot("postcard-flight");
    AwaitVisible("hand/finger");
    driver->Wait(0.5);
    Shot("postcard-guide-unlock");
    Tap("postcardButton");
    Shot("postcard-guide-click");
    EXPECT_THAT(TextOf("tip/content"), HasSubstr("按系列收藏"));
    TapCell("seriesList", 0, "cardSeriesButton");
    Shot("postcard-guide-send");
    EXPECT_THAT(TextOf("tip/content"), HasSubstr("寄给好友"));

    // Taken before the share, because the level just won may have changed the balance; the reward
    // is checked as a difference of 5.
    const std::int64_t acorns = Player().BaseData.AcornN;
    Tap("sendButton", 0.1);
    EXPECT_FALSE(IsVisible("tip/content"));
    // The guide counts as finished as soon as the send button is tapped, before the share has been
    // answered.
    EXPECT_EQ(Player().GameData.guidePostcardId, -1);
    // The friend who gets the card is user 2, the same user as whom the album is opened further
    // down to look at the received side.
    driver->Answer(true, 2);
    driver->Wait(0.25);
    Shot("postcard-sending");
    EXPECT_EQ(Player().BaseData.AcornN, acorns + 5);
    AwaitVisible("row1List");
    driver->Wait(0.6);
    Shot("postcard-send-reward");
    EXPECT_EQ(TextOf("row1List/gift_item/itemCount"), "×5");

    LeaveGame();
    OpenAlbum({}, {.user = 2});
    EXPECT_EQ(TextOf("NumHint"), "1");
    EXPECT_TRUE(IsVisible("isNewImage"));
    TapCell("receiveList", 0, {}, 3);
    Shot("postcard-received");
    EXPECT_EQ(TextOf("fromText"), "from:");
    EXPECT_EQ(Part<UiText>("ReceivePostcard.card1.nickname")->Text(), "Rowan");
    Tap("closeButton");
    EXPECT_FALSE(IsVisible("isNewImage"));
    Tap("backButton");
    // The hint counts cards not yet looked at. The friend's single card was opened above, so the
    // count of 1 falls to nothing and the hint goes away rather than show 0.
    EXPECT_FALSE(IsVisible("NumHint"));
}

TEST_F(PostcardAlbum, TheGuidePointsAtTheFirstSeriesWhichLeadsToTheCardEvenIfItIsInAnother) {
    LaunchIntoLevel({.style = StyleType::T_00, .level = 1, .postcardGuideDone = false});
    SolveLevel();
    Await("the delivery", [&] { return !Delivered().empty(); });
    Tap("btn_close");
    AwaitVisible("tip_click");
    driver->Wait(1);
    driver->Tap(KilnHost::Point{375, 1300});
    AwaitVisible("hand/finger");
    driver->Wait(0.5);
    Tap("postcardButton");
    Shot("postcard-guide-first-series");

    const Ref<UiObject> first = Part<UiList>("seriesList")->ItemAt(0);
    // The hand is a child placed in root coordinates, so the cell's own position has to be
    // converted before the offset of (175, 160) is added.
    EXPECT_EQ(Part("hand")->Position(), first->LocalToRoot() + Vec2(175, 160));
    const Vec2 hole = Part("hand")->StageBounds().Center();
    // An assertion rather than an expectation, since the tap below goes to this point and would
    // prove nothing about the series if it lay outside the cell.
    ASSERT_TRUE(first->StageBounds().Contains(hole));
    const Rect tip = Part("tip")->StageBounds();
    EXPECT_TRUE(tip.x >= 0 && tip.x + tip.width <= 750) << "the tip lies across the screen's edge";
    driver->Tap(KilnHost::Point{hole.x, hole.y});
    driver->Wait(0.8);
    EXPECT_THAT(TextOf("tip/content"), HasSubstr("寄给好友"));
    EXPECT_THAT(TextOf("lyric"), HasSubstr("湖水替我们记着"));
}

TEST_F(PostcardAlbum, ANewUserFindsCardsFromFriendsAlsoThroughTheHostsLinks) {
    // Has to be set before the launch, because the launch is what makes this user known to the
    // server.
    WithPostcards([](auto& server) { server.welcomesNewUsers = true; });
    Launch({}, {.language = 2, .extra = {{"postcardId", 203}}});
    driver->Wait(1.5);
    Shot("postcard-home-received");
    EXPECT_EQ(TextOf("receiveButton/Progress"), "3");
    // The id that came with the launch is back at 0 once the album has opened for it, so it cannot
    // open the album a second time.
    EXPECT_EQ(EventBlackboard::Ins()->enterGamePostcardId, 0);
    TapCell("receiveList", 1, {}, 3);
    Shot("postcard-received-english");
    EXPECT_THAT(TextOf("card2/lyric"), HasSubstr("white sails"));
    Tap("closeButton");
    Tap("backButton");
    // Three cards had arrived and one was opened, which leaves two unseen.
    EXPECT_EQ(TextOf("NumHint"), "2");

    // The same link arriving while the game is already running takes another way in than the
    // launch parameter above, and must open the album as well.
    Do(R"({"do":"postcard","postcardId":203})");
    AwaitVisible("receiveList");
}

TEST_F(PostcardAlbum, TabsShowTheirEmptyLoadingAndFailureStates) {
    OpenAlbum();
    EXPECT_TRUE(IsVisible("lockText"));
    Shot("postcard-home-locked");

    Fault(kApi + "received", FaultKind::Status);
    Tap("receiveButton");
    EXPECT_TRUE(IsVisible("NetworkTips"));
    Shot("postcard-home-offline");
    // Empties the list, so that the check below sees just the requests made by switching tabs. A
    // tab that failed keeps its failure on show and waits for the player's tap instead of asking
    // again by itself.
    TakeRequestPaths();
    Tap("postcardSeriesButton");
    Tap("receiveButton");
    EXPECT_THAT(TakeRequestPaths(kApi), IsEmpty());

    Fault(kApi + "received", FaultKind::Delay, 1.5);
    Tap("clickScreenPic", 0.3);
    // The answer takes 1.5 seconds. The loading text is still hidden after about 0.3 seconds and
    // shown after about 0.7, so a quick answer causes no flicker.
    EXPECT_FALSE(IsVisible("loadingText"));
    driver->Wait(0.4);
    EXPECT_TRUE(IsVisible("loadingText"));
    AwaitVisible("notReceiveText");
    Shot("postcard-home-empty");
}

TEST_F(PostcardAlbum, TheReceivedListAsksForEachPageOnce) {
    // With parentheses this is 23 copies of card 101, not a list of two numbers. At ten to a page
    // they come as 10, 10 and 3.
    Receive(std::vector(23, 101));
    OpenAlbum();
    const Ref<UiList> list = Part<UiList>("receiveList");
    EXPECT_EQ(list->ItemCount(), 10);

    TakeRequestPaths();
    // Three flings of 1.2 + 0.15 seconds take about 4 seconds, so all of them reach the end of the
    // list while the second page is still on its way. One request must serve them all.
    Fault(kApi + "received", FaultKind::Delay, 6);
    for (int fling = 0; fling < 3; ++fling) Fling(1.2);
    driver->Wait(14);
    EXPECT_EQ(list->ItemCount(), 20);
    EXPECT_THAT(TakeRequestPaths(kApi + "received"), SizeIs(1));

    Fault(kApi + "received", FaultKind::None);
    // The first of these fetches the last three cards. The later ones hit the end of a list that
    // is complete at 23, and must not ask for a fourth page.
    for (int fling = 0; fling < 4; ++fling) Fling(1.5);
    EXPECT_EQ(list->ItemCount(), 23);
    EXPECT_THAT(TakeRequestPaths(kApi + "received"), SizeIs(1));
}

TEST_F(PostcardAlbum, SlowPicturesNeverLandOnTheWrongCell) {
    const std::vector postcards = {101, 102, 103, 104, 201, 202, 203, 204, 101, 102};
    // The newest card is listed first, so the cards are received in reverse. That way the cell at
    // `index` belongs to postcards[index], which the loop below depends on.
    Receive({postcards.rbegin(), postcards.rend()});
    // Remainders spread the delays so that pictures arrive out of order: 203 leaves 0 and takes
    // 0.6 seconds, 101 leaves 3 and takes 1.5, 104 leaves 6 and takes 2.4.
    for (const int postcard : postcards)
        Fault(kPictures + std::to_string(postcard), FaultKind::Delay, 0.6 + postcard % 7 * 0.3);
    OpenAlbum();

    const Ref<UiList> list = Part<UiList>("receiveList");
    std::map<const Texture*, int> postcardOf;
    for (int step = 0; step < 40; ++step) {
        // Jumps back and forth through 0, 370, 740, 160, 530 and so on, so cells are reused for
        // other cards while their earlier pictures are still loading. Forty steps of 0.1 seconds
        // outlast the longest delay of 2.4.
        list->ScrollPane()->ScrollTo(static_cast<float>(step * 370 % 950));
        driver->Wait(0.1);
        for (int index = 0; index < list->ItemCount(); ++index) {
            const Ref<UiComponent> item = list->ItemAt(index);
            // An index that is scrolled out of view may have no cell at the moment.
            const Ref<UiImage> picture = item ? item->GetChild<UiImage>("LoadSuccess.Abbrev") : nullptr;
            if (!picture || !picture->IsVisible()) continue;
            // emplace keeps the entry that is already there, so the first card seen with a texture
            // stays its owner. A texture that later turns up in the cell of a different card fails
            // the next line.
            const auto known = postcardOf.emplace(picture->GetTexture().Get(), postcards[index]).first;
            ASSERT_EQ(known->second, postcards[index]) << "at index " << index;
        }
    }
    // Ten cells but eight different cards: 101 and 102 occur twice and share one texture each. A
    // smaller number would mean that some pictures were never seen, and the loop had checked less
    // than it seems.
    EXPECT_THAT(postcardOf, SizeIs(8));
}

TEST_F(PostcardAlbum, AGiftTappedTwiceIsClaimedOnceEvenWhenThePageHasClosed) {
    Own({101, 102, 103, 104, 201, 202, 203, 204});
    OpenAlbum();
    Shot("postcard-home-gifts");
    TakeRequestPaths();

    Fault(kApi + "series/award", FaultKind::Status);
    TapCell("seriesList", 0, "ProgressComp.giftButton");
    EXPECT_EQ(Player().BaseData.AcornN, 0);

    Fault(kApi + "series/award", FaultKind::Delay, 1);
    // With the answer held back for a second, all three taps fall into the wait for the first.
    // Neither the repeated tap nor the one on the other series may start a claim.
    for (const int index : {0, 0, 1}) TapCell("seriesList", index, "ProgressComp.giftButton", 0.1);
    AwaitVisible("tip_click");
    Tap("tip_click", 2);
    // The paths were last emptied before the refused claim, so the two are that one and the single
    // delayed claim.
    EXPECT_THAT(TakeRequestPaths(kApi + "series/award"), SizeIs(2));
    EXPECT_EQ(Player().BaseData.AcornN, 50);
    EXPECT_EQ(GameDataEx::GetItemsCountByType(Player().GameData, ItemTypeEnum::Magnifier), 1);
    EXPECT_TRUE(IsVisible("completeText"));
    Shot("postcard-home-claimed");

    TapCell("seriesList", 1, "ProgressComp.giftButton", 0.1);
    // The delay of one second is still in force, so the page closes before the answer comes. The
    // wait of two seconds lets it arrive, and the second series adds its 80 to the 50.
    Tap("backButton", 2);
    EXPECT_EQ(Player().BaseData.AcornN, 130);
}

TEST_F(PostcardAlbum, AGiftWhoseAnswerIsLostIsCreditedOnce) {
    Own({101, 102, 103, 104});
    OpenAlbum();
    // The server pays the gift but its answer is lost, once. The game has to find out from the
    // server that the claim went through instead of taking the lost answer for a refusal.
    Sandbox().SetFault({.path = kApi + "series/award", .kind = FaultKind::Drop, .times = 1, .value = 0});
    TapCell("seriesList", 0, "ProgressComp.giftButton", 2);
    TakeErrors();
    EXPECT_EQ(Player().BaseData.AcornN, 50);
    EXPECT_EQ(GameDataEx::GetItemsCountByType(Player().GameData, ItemTypeEnum::Magnifier), 1);
    Tap("tip_click", 2);
    // Tries the paid gift again. The balance after the relaunch covers both this tap and a
    // possible second credit at entry.
    TapCell("seriesList", 0, "ProgressComp.giftButton", 2);

    LeaveGame();
    Relaunch();
    EXPECT_EQ(Player().BaseData.AcornN, 50);
}

TEST_F(PostcardAlbum, AGiftThatTheGameLeavesUnansweredIsCreditedAtTheNextEntry) {
    Own({101, 102, 103, 104});
    OpenAlbum();
    Sandbox().SetFault({.path = kApi + "series/award", .kind = FaultKind::Stall, .times = 1, .value = 0});
    TapCell("seriesList", 0, "ProgressComp.giftButton", 0.5);
    LeaveGame();
    // The first entry must credit the gift that was left open, and the second must find nothing
    // more to credit.
    for (int entry = 0; entry < 2; ++entry) {
        Relaunch();
        driver->Wait(1);
        EXPECT_EQ(Player().BaseData.AcornN, 50);
        LeaveGame();
    }
    TakeErrors();
}

TEST_F(PostcardAlbum, AGiftWhoseAnswersStayLostLetsThePlayerGoAndIsCreditedOnceAtTheNextEntry) {
    Own({101, 102, 103, 104});
    OpenAlbum();
    Sandbox().SetFault({.path = kApi + "series/award", .kind = FaultKind::Drop, .times = 1, .value = 0});
    // The list is what tells the game whether the gift was paid. With it failing as well, the
    // claim can be neither confirmed nor ruled out for now.
    Fault(kApi + "list", FaultKind::Drop);
    TakeToasts();
    // Waits out the whole time for which the game goes on asking, after which it must give up with
    // a single message and free the screen.
    TapCell("seriesList", 0, "ProgressComp.giftButton",
            QuilloHttpHelper::kAskingTime + QuilloHttpHelper::kAskAgainTime);
    EXPECT_THAT(TakeToasts(), ElementsAre("加载失败，请重试"));
    EXPECT_EQ(Player().BaseData.AcornN, 0);
    // The loading page has come down.
    Tap("backButton");
    EXPECT_FALSE(IsVisible("seriesList"));
    TakeErrors();

    Fault(kApi + "list", FaultKind::None);
    for (int entry = 0; entry < 2; ++entry) {
        LeaveGame();
        Relaunch();
        driver->Wait(1);
        EXPECT_EQ(Player().BaseData.AcornN, 50);
    }
}

TEST_F(PostcardAlbum, TheTapThatClosesAGiftBubbleOpensNothing) {
    Own({101, 101, 101, 101, 102, 102, 103});
    OpenAlbum();
    // Seven copies, but just three different cards of the four in the series, so the bar stands at
    // three quarters: 321 * 0.75 = 240.75. Duplicates add nothing.
    EXPECT_FLOAT_EQ(Part<UiList>("seriesList")->ItemAt(0)->GetChild("ProgressComp.innerBar")->Width(), 240.75f);
    // No card of the second series is owned, so its button claims nothing and opens a bubble that
    // shows the reward.
    TapCell("seriesList", 1, "ProgressComp.giftButton");
    EXPECT_TRUE(IsVisible("x80"));
    Shot("postcard-home-series");

    TapCell("seriesList", 0, "cardSeriesButton");
    EXPECT_FALSE(IsVisible("x80") || IsVisible("cardList"));
    TapCell("seriesList", 0, "cardSeriesButton");
    Shot("postcard-series");
    EXPECT_EQ(TextOf("Comp3/Num"), "4");

    TakeRequestPaths();
    // The fourth card, 104, is not owned, so a tap on it asks the server for nothing.
    TapCell("cardList", 3);
    EXPECT_THAT(TakeRequestPaths(kApi), IsEmpty());
}

TEST_F(PostcardAlbum, AnUnreadableSeriesOffersARetryUnlessItWasASilentRefresh) {
    Own({101});
    OpenAlbum();
    Sandbox().With([](KilnSandbox::Context& context) {
        // The counter lives in the handler and outlasts single requests. The first request gets an
        // unreadable list and brings up the retry, the second is readable and shows the cards, and
        // the third, the refresh around viewing a card, is unreadable again. That one is logged
        // but leaves the cards in place, hence two errors.
        context.Api(kApi + "series", [asked = 0](const KilnSandbox::Request&) mutable {
            return KilnSandbox::Json::parse(++asked == 2 ? R"({"list":[{"postcardId":101,"number":1}]})"
                                                         : R"({"list":7})");
        });
    });
    TapCell("seriesList", 0, "cardSeriesButton");
    Tap("NetworkTips");
    TapCell("cardList", 0);
    Tap("closeButton");
    EXPECT_TRUE(IsVisible("cardList"));
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("更新系列详情异常")).Times(2));
}

TEST_F(PostcardAlbum, RecordsWithoutASenderOrWithoutCardsStillShow) {
    Launch({});
    Sandbox().With([](KilnSandbox::Context& context) {
        const auto answer = [&](const std::string& name, const char* json) {
            // The handler runs after `answer` is gone, so it copies the pointer; the string
            // literals it points to last as long as the program.
            context.Api(kApi + name, [json](const KilnSandbox::Request&) { return KilnSandbox::Json::parse(json); });
        };
        answer("received", R"({"received":1,"list":[{"id":1,"postcardId":101}]})");
        answer("list", R"({"unlock":1,"list":[{"seriesId":1,"number":0,"unlockNumber":1}]})");
    });
    PostcardManager::Ins()->OpenPostcardHomePage(1);
    driver->Wait(0.8);
    EXPECT_TRUE(IsVisible("portraitShape"));
    TapCell("receiveList", 0);
    EXPECT_FALSE(IsVisible("ReceivePostcard"));
    Tap("postcardSeriesButton");
    // The record has a number of 0. A width worked out from a division by it would be infinite or
    // not a number, and neither equals 0.
    EXPECT_EQ(Part<UiList>("seriesList")->ItemAt(0)->GetChild("ProgressComp.innerBar")->Width(), 0);
}

TEST_F(PostcardAlbum, OpeningAndClosingThePagesLeavesTheTextureCountLevel) {
    Own({101, 101});
    Receive({202});
    Launch({});
    driver->Wait(0.6);
    const auto visit = [&] {
        PostcardManager::Ins()->OpenPostcardHomePage(1);
        driver->Wait(0.1);
        TapCell("receiveList", 0, {}, 0.1);
        Tap("closeButton", 0);
        Tap("postcardSeriesButton", 0.2);
        TapCell("seriesList", 0, "cardSeriesButton", 0.1);
        TapCell("cardList", 0, {}, 0.2);
        Tap("closeButton", 0);
        Tap("closeButton", 0);
        Tap("backButton", 0.1);
    };
    // Cells take turns at the series, and each pools the rewards of the richest.
    for (int round = 0; round < 2; ++round) visit();
    // The baseline is read after the two warm-up rounds, when the pools are full. One object left
    // behind per visit would then show up as 50 too many.
    const int textures = Counter("textures"), objects = Counter("uiObjects");
    for (int round = 0; round < 50; ++round) visit();
    EXPECT_EQ(Counter("textures"), textures);
    EXPECT_EQ(Counter("uiObjects"), objects);
}

}  // namespace
}  // namespace QuillonApp::Testing
