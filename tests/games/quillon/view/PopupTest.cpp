/*
 * Exercises the popup queue through real taps on a small package built in memory. Contents are
 * requested by type, one shared page shows them, and a popup that is interrupted waits to be shown
 * again after the newer one closes. The string closed collects a letter for each close action, so
 * it records which requests ended and in what order. Reopening takes frames, so the tests let some
 * pass before they read the title.
 */
#include "games/quillon/QuillonTest.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/view/PackageHandle.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp {
namespace {

using testing::ElementsAre;

// The letter only makes A, B and C distinct types, since popups are told apart by the type of
// their content.
template <char letter>
struct Content : SubPopupBaseView {
    void SetData(const std::shared_ptr<PopupData>& data) override {
        SubPopupBaseView::SetData(data);
        // Replaces the action for a flying star with a counter, after the base has taken the data,
        // so that a test can wait for a given number of flights.
        levelEndFlyAcornCall = [this](Vec3) { ++flights; };
    }

    int flights = 0;
};
using A = Content<'a'>;
using B = Content<'b'>;
using C = Content<'c'>;

/// Closes itself from a label of its own transition.
struct Fleeting : SubPopupBaseView {
    void SetData(const std::shared_ptr<PopupData>& data) override {
        SubPopupBaseView::SetData(data);
        // The hook is set before Play so that the label at 0.5 finds it. The popup thus closes
        // from inside the transition that it is running.
        View()->GetTransition("go")->SetHook("end", {this, [this] { Close(); }});
        View()->GetTransition("go")->Play();
    }
};

class Popups : public QuillonTest {
protected:
    void OnStart() override {
        QuillonTest::OnStart();
        AddContents();
    }

    /// A package that the toolkit knows already needs no asset.
    void AddContents() {
        std::string components;
        for (const char* name : {"a", "b", "c"}) {
            components += fmt::format(R"(<component name="{}" size="560 420">
                <transition name="go"><label name="end" at="0.5"/></transition></component>)",
                                      name);
        }
        const auto handle = PackageHandle::GetOrCreate("contents");
        handle->Package = UiPackage::Add(R"(<package name="contents">)" + components + "</package>", nullptr);
        // Marking the handle as loaded makes the popup code use the package as it is.
        handle->State = PackageHandle::LoadState::Succ;
    }

    template <class Data = PopupData>
    Data Request(const std::string& name) {
        Data data;
        data.PackageName = "contents";
        data.ComponentName = name;
        data.CloseCall = [this, name] { closed += name; };
        // Only a plain PopupData gets a title. For other request types the line is dropped at
        // compile time.
        if constexpr (std::is_same_v<Data, PopupData>) data.Title = "Title " + name;
        return data;
    }

    static Ref<UiComponent> Page(std::string_view name = "popup_base") {
        return UiRoot::Get()->GetChild<UiComponent>(name);
    }
    static std::string Title() { return Page()->IsShown() ? Page()->GetChild<UiText>("panel.title")->Text() : "none"; }

    void TapClose(std::string_view page = "popup_base") {
        // A popup ignores taps at first: one at 0.2 seconds has no effect in the test of the panel
        // below. Half a second gets past that.
        RunFor(0.5);
        Tap(Page(page)->GetChild("panel.btn_close"));
        // These frames give an interrupted popup time to come back before the title is read.
        Frames(2);
    }

    std::string closed;
    Scope scope;
};

TEST_F(Popups, InterruptedOnesComeBackInOrderWithTheirOwnRequests) {
    PopupHelper::Ins()->Show<A>(Request("a"));
    PopupHelper::Ins()->Show<B>(Request("b"));
    PopupHelper::Ins()->Show<C>(Request("c"));
    // Being interrupted counts as a close, so a and b have already run their actions while c is
    // up.
    EXPECT_EQ(closed, "ab");

    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        TapClose();
        titles.push_back(Title());
    }
    EXPECT_THAT(titles, ElementsAre("Title b", "Title a", "none"));
    // Closing c, then the reopened b, then the reopened a adds c, b, a to ab. Each interrupted
    // request therefore runs its action twice.
    EXPECT_EQ(closed, "abcba");
    EXPECT_EQ(EventBlackboard::Ins()->popupType, nullptr);
}

TEST_F(Popups, ANewRequestPostponesAReopeningAndClearAllDropsIt) {
    PopupHelper::Ins()->Show<A>(Request("a"));
    PopupHelper::Ins()->Show<B>(Request("b"))->Close();
    // Closing b has scheduled the return of a, but c is requested before a frame passes. It stays
    // up through the five frames, and a returns only after c is closed.
    PopupHelper::Ins()->Show<C>(Request("c"));
    Frames(5);
    EXPECT_TRUE(EventBlackboard::Ins()->IsPopup<C>());
    TapClose();
    EXPECT_EQ(Title(), "Title a");

    // Here a is up again and is interrupted by b. The second argument drops the waiting list, so a
    // does not come back.
    PopupHelper::Ins()->Show<B>(Request("b"))->Close(false, true);
    Frames(5);
    EXPECT_EQ(Title(), "none");
}

TEST_F(Popups, GoingBackToAnInterruptedOneLeavesNothingToReopenLater) {
    PopupHelper::Ins()->Show<A>(Request("a"));
    PopupHelper::Ins()->Show<B>(Request("b"));
    PopupHelper::Ins()->Show<A>(Request("a"));
    TapClose();
    // One more close event would bring up anything still waiting from the first a or from b.
    DataEventListener::Hander()->Sender(SubPopupViewCloseEvent{});
    Frames(5);
    EXPECT_EQ(Title(), "none");
}

TEST_F(Popups, ThePanelAndTheBoardTakeNoTapsWhileTheyShouldNot) {
    int board = 0;
    DataEventListener::Hander()->Register<ChangeWordsCanHitData>(
        scope, [&](const ChangeWordsCanHitData& data) { board = data.isChange; });
    PopupHelper::Ins()->Show<A>(Request("a"));
    RunFor(0.2);
    Tap(Page()->GetChild("panel.btn_close"));
    EXPECT_EQ(Title(), "Title a");
    // While the popup is up the last value sent to the board is -1, and closing brings it to 0.
    EXPECT_EQ(board, -1);
    TapClose();
    EXPECT_EQ(board, 0);
}

TEST_F(Popups, CloseFromTheirOwnHookDespiteAFailingActionAndWorkAgainAfterATeardown) {
    // The second round shows that the helper works again after a teardown and a change of scene.
    for (int launch = 0; launch < 2; ++launch) {
        PopupData request = Request("a");
        request.CloseCall = [] { throw std::runtime_error("refused"); };
        PopupHelper::Ins()->Show<Fleeting>(request);
        RunFor(1);
        EXPECT_EQ(Title(), "none");
        // The throwing action ends up in the log, and the popup has closed all the same.
        EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Fleeting.Close() error:refused")));

        PopupHelper::Ins()->Show<B>(Request("b"));
        Teardown::Run();
        // Between the teardown and the new scene a request yields no content. Otherwise it would
        // leave objects behind, and the live count below would not be 0.
        EXPECT_FALSE(PopupHelper::Ins()->Show<B>(Request("b"))) << "asked for by the leaving scene";
        Scenes::Replace("Lobby", nullptr);
        Frame();
        EXPECT_EQ(UiObject::LiveCount(), 0);
        // The next round asks for component a again, so the package is registered anew.
        AddContents();
    }
}

TEST_F(Popups, TheStarsLeadToTheRewardsAndTheSongUnlessClosedBefore) {
    int songs = 0;
    DataEventListener::Hander()->Register<PlayFinishMusicEvent>(scope, [&] { ++songs; });
    PopupData request = Request("a");
    request.State = PopupData::kWithStars;
    request.Title = "恭喜过关";
    for (int stars = 1; stars <= 3; ++stars) {
        request.LevelICR = stars;
        const Ref<A> content = PopupHelper::Ins()->ShowLevelEndView<A>(request);
        ASSERT_TRUE(RunUntil([&] { return content->flights == stars; }));
        if (stars == 2) Shot("quillon-level-end");
        // The first two rounds wait long enough for the song. The third is closed soon after its
        // last star, so only two songs are counted.
        if (stars < 3) RunFor(1.5);
        TapClose("popup_levelend");
    }
    // A song that the third round had merely delayed would be heard in this time.
    RunFor(2);
    EXPECT_EQ(songs, 2);
    EXPECT_EQ(closed, "aaa");
}

TEST_F(Popups, TheFreeBoxTakesOneTapForEachRequest) {
    int taps = 0;
    DataEventListener::Hander()->Register<PopupFreeDataEvent>(scope, [&] { ++taps; });
    PopupHelper::Ins()->ShowFreeBox<A>(Request<PopupFreeData>("a"));
    Frame();
    Tap({20, 20});
    Tap({20, 20});
    // The second tap on the same request sends nothing. Without a click type the box also stays
    // open.
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(Page("popup_free_box")->IsShown());

    PopupFreeData first = Request<PopupFreeData>("a");
    PopupFreeData second = Request<PopupFreeData>("b");
    first.clickType = second.clickType = PopupFreeViewCloseEnum::CloseView | PopupFreeViewCloseEnum::CloseTips;
    // The second request is captured by value and shown from inside the close of the first. The
    // rest of that close must not hide the new content.
    first.CloseCall = [=] { PopupHelper::Ins()->ShowFreeBox<B>(second); };
    PopupHelper::Ins()->ShowFreeBox<A>(first);
    Frame();
    Tap({20, 20});
    EXPECT_TRUE(Page("popup_free_box")->GetChild("loader.b")->IsShown()) << "asked for by the close action";
    Frame();
    Tap({20, 20});
    // There is no a in the log because the first request's own action was replaced above.
    EXPECT_EQ(closed, "b");
    EXPECT_FALSE(Page("popup_free_box")->IsShown());
}

}  // namespace
}  // namespace QuillonApp
