/*
 * Drives `UIManager` through opening, reopening, stacking and closing pages, and compares the
 * hooks they noted with the expected order. `NotingPage` writes to the global `calls`; `Calls()`
 * hands that list over and empties it, so an expectation covers what happened since the previous
 * call. The fixture builds small layouts in the constructor and registers the page component after
 * the framework's start. Loading ends in a later frame, so a test that needs a ready page runs
 * `Frames` after `OpenUI`.
 */
#include "framework/FrameworkTest.h"
#include "framework/resources/SceneManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/ui/ExtendGraphicRaycaster.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/input/EventSystem.h"
#include "support/TestContent.h"
#include "support/WithCanvas.h"

namespace KavriFramework {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Paths = UIManager::Paths;

std::vector<std::string> calls;

/// Notes its hooks; the parameter "close", "stall" or "throw" makes it misbehave when it starts.
class NotingPage : public BaseUI {
public:
    // Equals the path that opens the page, such as "UI/A", so a handler can pass it to `CloseUI`.
    std::string GetUIType() const override { return "UI/" + Name(); }

private:
    void Note(const std::string& hook) const { calls.push_back(Name() + " " + hook); }

    void OnAwake() override {
        Note("awake");
        BaseUI::OnAwake();
    }
    void OnStart(const UIParams& parameters) override {
        const auto wish = UIParam<std::string>(parameters, 0);
        // Noted before the page misbehaves, so a start that closes, stalls or throws still shows
        // up. Without parameters `wish` is empty, which gives "Cover start " with its trailing
        // space.
        Note("start " + wish);
        BaseUI::OnStart(parameters);
        if (wish == "close") Dispose(false);
        // Leaves the loading state during the start, so neither "ready" nor "update" follows.
        if (wish == "stall") SetState(EnumObjectState::Disabled);
        if (wish == "throw") throw std::runtime_error("no start");
    }
    void OnLoadDataReady() override { Note("ready"); }
    void OnResetLoadReady(const UIParams& parameters) override { Note("again " + UIParam<std::string>(parameters, 0)); }
    void OnUpdate(float) override { Note("update"); }
    void OnRelease() override {
        Note("release");
        BaseUI::OnRelease();
    }
};

class Pages : public Testing::WithCanvas<FrameworkTest> {
protected:
    Pages() {
        // The `Image` and the `Key` button are two graphics in one canvas, which the raycast test
        // needs to show that a page counts as one hit.
        const auto page = [](const std::string& attributes) {
            return "<Canvas " + attributes + "><GraphicRaycaster/><NotingPage/><Image/><Button name='Key'/></Canvas>";
        };
        // `Cover` brings its own sorting order. `Bare` is a canvas without a page or raycaster,
        // which `UIManager` reports as an error.
        content.Build({{"builtin/GameUIRoot.xml", "<Object><Camera name='UICamera'/></Object>"},
                       {"builtin/UI/A.xml", page("")},
                       {"builtin/UI/B.xml", page("")},
                       {"builtin/UI/Cover.xml", page("sortingOrder='20000'")},
                       {"builtin/Next.xml", "<Scene/>"},
                       {"builtin/UI/Bare.xml", "<Canvas/>"}});
        options.builtInFolder = content.BuiltIn();
    }

    void OnStart() override {
        FrameworkTest::OnStart();
        RegisterComponents<NotingPage>();
        ui = UIManager::Instance();
        // The list is global and outlives a fixture, so notes left by an earlier test have to go.
        calls.clear();
    }

    static std::vector<std::string> Calls() { return std::exchange(calls, {}); }
    static UIParams With(const char* wish) { return {std::string(wish)}; }
    int OrderOf(const std::string& path) { return ui->GetUI(path)->MainCanvas->SortingOrder(); }

    Testing::TestContent content;
    Ref<UIManager> ui;
};

TEST_F(Pages, HooksRunInOrderAndListenersHearNothingAfterClosing) {
    ui->OpenUI("UI/A", With("first"));
    const auto page = ui->GetUI<NotingPage>("UI/A");
    std::vector<std::string> changes;
    page->StateChanged.Add([&](const Ref<BaseUI>&, EnumObjectState now, EnumObjectState before) {
        changes.push_back(EnumName(before) + ">" + EnumName(now));
    });
    EXPECT_THAT(Calls(), ElementsAre("A awake", "A start first"));

    // Two frames yield one "ready" and one "update".
    Frames(2);
    // Setting the state that the page already has still reaches the listeners, as "Ready>Ready".
    page->SetState(page->State());
    ui->OpenUI("UI/A", With("second"));
    // "Ready>Closing" is the last change heard, although the release comes after it. The reference
    // then tests false.
    ui->CloseUI("UI/A");
    Frames(2);
    EXPECT_THAT(Calls(), ElementsAre("A ready", "A update", "A again second", "A release"));
    EXPECT_THAT(changes, ElementsAre("Loading>Ready", "Ready>Ready", "Ready>Closing"));
    EXPECT_FALSE(page);
}

TEST_F(Pages, StackInOrderOfOpeningBelowThoseWithAFixedOrder) {
    ui->OpenUI(Paths{"UI/A", "UI/Cover", "UI/B", "UI/B"});
    EXPECT_THAT((std::array{OrderOf("UI/B"), OrderOf("UI/A"), OrderOf("UI/Cover")}), ElementsAre(0, 1, 20000));
    // Opening B again lifts it from 0 to 2, one above A's 1. Cover keeps the 20000 of its layout.
    ui->OpenUI(Paths{"UI/Cover", "UI/B"});
    EXPECT_THAT((std::array{OrderOf("UI/B"), OrderOf("UI/Cover")}), ElementsAre(2, 20000));

    // One hit for each page, although two graphics of each lie there.
    std::vector<std::string> hits;
    for (const RaycastResult& hit : EventSystem::RaycastAll({375, 812})) hits.push_back(hit.object->HierarchyPath());
    EXPECT_THAT(hits, ElementsAre("GameUIRoot(UI Framework)/Cover/Key", HasSubstr("B/Key"), HasSubstr("A/Key")));
}

TEST_F(Pages, OutliveASceneChangeAndCloseInGroups) {
    ui->OpenUI(Paths{"UI/A", "UI/B", "UI/Cover"});
    Scenes::Replace("Next", nullptr);
    Frame();
    EXPECT_TRUE(ui->FindCanvas("A/Key"));

    const auto cover = ui->GetUI("UI/Cover");
    ui->CloseAllUIWithOutTargetCanvas(cover);
    // Asking for B as well depends on A being gone, since `||` stops at the first page found. That
    // second lookup writes the log line expected below.
    EXPECT_FALSE(ui->GetUI("UI/A") || ui->GetUI("UI/B"));
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("获取UI对象失败,可能没有创建或者已被销毁:UI/B")));

    Calls();
    // The page named here is closed too and built anew, so `cover` still refers to the released
    // one. Disposing of it again must leave its successor open.
    ui->OpenUICloseOthers("UI/Cover");
    EXPECT_THAT(Calls(), ElementsAre("Cover release", "Cover awake", "Cover start "));
    cover->Dispose(false);
    EXPECT_TRUE(ui->GetUI("UI/Cover"));
}

TEST_F(Pages, OneThatWaitsForAnAsynchronousSceneOpensWithItOnce) {
    const auto scenes = SceneManager::Instance();
    // "stall" keeps ready and update out of the notes. A second opening by the second load would
    // add "A again stall" or another awake.
    scenes->SetSceneOpenUI("UI/A", With("stall"));
    for (int load = 0; load < 2; ++load) {
        const Routine loading = FrameTaskRunner::Instance()->StartRoutine(scenes->AsyncLoadScene("Next"));
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }));
    }
    EXPECT_THAT(Calls(), ElementsAre("A awake", "A start stall"));
    EXPECT_TRUE(ui->GetUI("UI/A"));
}

TEST_F(Pages, MayCloseAtOnceWhileStartingOrInTheirOwnHandler) {
    ui->OpenUI("UI/A");
    ui->CloseUI("UI/A");
    ui->OpenUI("UI/B", With("close"));
    EXPECT_FALSE(ui->GetUI("UI/B"));
    // Drops the notes of both openings, so that the two frames show whether a closed page still
    // gets a hook.
    Calls();
    Frames(2);
    EXPECT_THAT(Calls(), IsEmpty());

    ui->OpenUI("UI/A");
    const auto page = ui->GetUI("UI/A");
    // The handler closes the page that owns the button being tapped, so the click has to survive
    // the loss of its own target.
    The<Button>("A/Key")->onClick.Add({page, [&] { ui->CloseUI(page->GetUIType()); }});
    TapOn("A/Key");
    EXPECT_FALSE(page);
    EXPECT_THAT(ui->ChildList(), IsEmpty());
}

TEST_F(Pages, OneThatIsNotLoadingAfterAFrameNeverBecomesReady) {
    ui->OpenUI("UI/A", With("stall"));
    Frames(3);
    EXPECT_THAT(Calls(), ElementsAre("A awake", "A start stall"));
}

TEST_F(Pages, ABadOneDoesNotKeepTheOthersFromOpening) {
    // All paths get "throw", so A and B both fail in their start and yet stay open, while the
    // other two fail earlier. The matcher allows further errors, as "no start" arises twice.
    ui->OpenUI(false, EnumResLoadType::Resources, Paths{"UI/A", "UI/B", "UI/Bare", "UI/Missing"}, With("throw"));
    EXPECT_THAT(TakeErrors(), testing::IsSupersetOf({HasSubstr("异常：此路径不存在或错误:UI/Missing"),
                                                     HasSubstr("must stay together: UI/Bare"), HasSubstr("no start")}));
    EXPECT_TRUE(ui->GetUI("UI/A") && ui->GetUI("UI/B"));

    // Destroys the object without telling `UIManager`, which must then build a new page instead of
    // reusing the dead one.
    DestroyNow(ui->GetUI("UI/A")->GetSceneObject());
    ui->OpenUI("UI/A");
    EXPECT_TRUE(ui->GetUI("UI/A"));
    ui->CloseAllUI();
    Frame();
    // `Bare` was loaded but is no page, so `CloseAllUI` leaves its canvas standing.
    EXPECT_TRUE(ui->FindCanvas("Bare"));
}

}  // namespace
}  // namespace KavriFramework
