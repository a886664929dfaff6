/*
 * Covers the life of views, from loading through hiding to disposal, and the covers laid over the
 * screen: masks, the loading page, the fade and toasts. Loaded views hang in a tree under the
 * stage root, and the tests compare that tree with the objects the UI root really holds. For the
 * covers, a hit test at the corner (5, 5) tells whether taps are blocked.
 */
#include "games/quillon/QuillonTest.h"
#include "games/quillon/view/FadeView.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/PoolingSystem.h"

namespace QuillonApp {
namespace {

using testing::ElementsAre;

using Views = QuillonTest;
using Covers = QuillonTest;

struct LoadingView : ViewBevhaviour {
    // The parts listed in UI_PARTS are filled from the view here, so a test can use loading as
    // soon as the behaviour exists.
    void OnCreate() override { PageHelper::SetGComponentValue(View(), *this); }

    Ref<UiComponent> loading;
    OptionalPart<UiTransition> absent;
    UI_PARTS(loading, absent)
};

Ref<ViewImpl> LoadUnder(const Ref<ViewImpl>& parent, int level = 1) {
    return ViewManager::LoadSubView<LoadingView>(parent, "public", "CommonLoading", {}, level);
}

bool HasTexture(const Ref<ViewImpl>& view) {
    // The image exists as soon as the component does. Its texture tells whether the load has
    // waited for the pictures too.
    return static_cast<bool>(view->GObject.As<UiComponent>()->GetChild<UiImage>("loading.record")->GetTexture());
}

TEST_F(Views, AHiddenPageComesBackInFrontWithItsBehaviour) {
    const Ref<ViewImpl> page = LoadUnder(ViewImpl::StageRoot());
    const Ref<LoadingView> behaviour = page->GetViewBehaviour<LoadingView>();
    EXPECT_TRUE(behaviour->loading);
    ViewManager::LoadPage<FadeView>("public", "fade_mask");
    // With false the page is only taken off the stage. Its behaviour goes inactive but lives on,
    // and the next load of the same view returns it.
    page->RemoveFromParent(false);
    EXPECT_FALSE(behaviour->IsActiveAndEnabled());

    EXPECT_EQ(LoadUnder(ViewImpl::StageRoot())->GetViewBehaviour<LoadingView>(), behaviour);
    EXPECT_TRUE(behaviour->IsActiveAndEnabled());
    // The fade page holds index 0, so index 1 means that the returning page was put in front.
    EXPECT_EQ(UiRoot::Get()->ChildIndex(page->GObject), 1);
}

TEST_F(Views, DisposingAPagesObjectDestroysItsViewAndSubViews) {
    const Ref<ViewImpl> page = LoadUnder(ViewImpl::StageRoot());
    const Ref<UiObject> inner = LoadUnder(page)->GObject;
    // Disposal starts from the behaviour, and the view, its sub-view's object and the root's entry
    // must all go with it.
    page->GetViewBehaviour<LoadingView>()->Dispose();
    EXPECT_FALSE(page || inner);
    EXPECT_TRUE(ViewImpl::StageRoot()->SubViews.empty());
}

TEST_F(Views, TheResourceLevelDecidesWhetherTexturesAreWaitedFor) {
    const Ref<ViewImpl> page = LoadUnder(ViewImpl::StageRoot(), 0);
    EXPECT_FALSE(HasTexture(page));
    // Level 1 waits for the textures. The page loaded with level 0 uses the same picture, so it
    // has its texture from then on as well.
    EXPECT_TRUE(HasTexture(LoadUnder(page, 1)));
    EXPECT_TRUE(HasTexture(page));
    EXPECT_TRUE(UiPackage::Picture("ui://awee9ld9gqwkha")) << "a dependency is loaded too";
}

TEST_F(Views, AnAsynchronousLoadSurvivesASynchronousOneAndItsOwnRemoval) {
    const Ref<ViewImpl> root = ViewImpl::StageRoot();
    const Ref<ViewImpl> kept = ViewManager::LoadSubViewAsync<LoadingView>(root, "public", "CommonLoading", "a");
    ViewManager::LoadSubViewAsync<LoadingView>(root, "public", "CommonLoading", "b");
    // This view is removed while its load is still under way, and the load must not bring it back.
    ViewManager::RemoveSubView<LoadingView>(root, "b", true);
    EXPECT_TRUE(LoadUnder(root)->GObject);
    // The synchronous load has finished at once without completing or cancelling the pending one.
    EXPECT_EQ(kept->State, ViewImpl::ViewState::Loading);

    Frames(3);
    EXPECT_TRUE(kept->GetViewBehaviour<LoadingView>());
    // The two children are the view kept and the one loaded synchronously.
    EXPECT_EQ(UiRoot::Get()->ChildCount(), 2);
}

TEST_F(Views, FailedAndRefusedLoadsGiveNoBehaviour) {
    EXPECT_FALSE(ViewManager::LoadPage<LoadingView>("public", "no_such_component"));
    EXPECT_FALSE(ViewManager::LoadPage<LoadingView>("no_such_package", "page"));
    // Clears the errors of the two failed loads so that the list below holds only the refusal.
    TakeErrors();
    EXPECT_FALSE(ViewManager::Replace<LoadingView>(ViewImpl::StageRoot(), "a", "b"));
    EXPECT_THAT(TakeErrors(), ElementsAre("[ViewManager] Replace: a=>b"));
}

TEST_F(Views, PoolsGrowByTwoReuseInOrderAndEndWithTheirSingleton) {
    const auto take = [] { return PoolingSystem::Ins()->GetOneClone("popup_page", "toast", true, 1); };
    const Ref<UiObject> first = take();
    const int objectsInOne = UiObject::LiveCount();
    const Ref<UiObject> second = take();
    // The first request makes one clone and the second makes two, of which one stays spare: three
    // in all.
    EXPECT_EQ(UiObject::LiveCount(), 3 * objectsInOne);

    EXPECT_TRUE(FastPoolingExtension::ReturnClone(first));
    EXPECT_FALSE(FastPoolingExtension::ReturnClone(first));
    // Returned clones queue behind the spare one, so the spare is handed out first and the
    // returned one after it.
    EXPECT_NE(take(), first);
    EXPECT_EQ(take(), first);
    PoolingSystem::Ins()->Dispose();
    EXPECT_FALSE(first || second);
}

TEST_F(Covers, TheGlobalMaskIsNotCounted) {
    int calls = 0;
    MaskDelayHelper::Ins()->MaskDelay(0.1, [&] { ++calls; });
    MaskDelayHelper::Ins()->MaskDelay(0.5, [&] { ++calls; });
    EXPECT_TRUE(UiRoot::Get()->ObjectAt({5, 5}));
    RunFor(0.2);
    // The mask goes when the shorter delay ends, although the other call is still waiting. That
    // call's action runs nonetheless, at 0.5 seconds.
    EXPECT_FALSE(UiRoot::Get()->ObjectAt({5, 5}));
    RunFor(0.4);
    EXPECT_EQ(calls, 2);
}

TEST_F(Covers, TheLoadingPageBlocksAtOnceButShowsOnlyAfterAFreshDelay) {
    MaskDelayHelper::Ins()->ShowHttpLoadingPage(0.5);
    // The hit lands on a child, and the fading is done on the page that holds it.
    const Ref<UiObject> page = UiRoot::Get()->ObjectAt({5, 5})->Parent();
    RunFor(0.3);
    MaskDelayHelper::Ins()->HideHttpLoadingPage();
    MaskDelayHelper::Ins()->ShowHttpLoadingPage(0.5);
    RunFor(0.3);
    // By now 0.6 seconds have passed since the first request but only 0.3 since the second. Hiding
    // must have cancelled the first delay, or the page would be visible.
    EXPECT_EQ(page->Alpha(), 0);
    RunFor(0.3);
    EXPECT_EQ(page->Alpha(), 1);
}

TEST_F(Covers, TheFadeLetsTapsThroughOnceItHasCleared) {
    bool finished = false;
    ViewManager::LoadPage<FadeView>("public", "fade_mask")->Play(true, [&] { finished = true; });
    EXPECT_TRUE(UiRoot::Get()->ObjectAt({5, 5}));
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_FALSE(UiRoot::Get()->ObjectAt({5, 5}));
}

TEST_F(Covers, ANewToastReplacesTheOldWrapsAndStaysItsFullTime) {
    GameHelper::Ins()->ShowToast(nullptr, "short");
    RunFor(1.5);
    GameHelper::Ins()->ShowToast(nullptr, "这是一条很长很长的提示，长到一行放不下，所以它必须换到第二行去。");
    RunFor(1.5);
    // The first toast would have been up for 3 seconds and the second for 1.5. One child means
    // that the old one is gone and that its timer did not take the new one along.
    ASSERT_EQ(UiRoot::Get()->ChildCount(), 1);
    const Ref<UiComponent> toast = UiRoot::Get()->GetChildAt<UiComponent>(0);
    EXPECT_EQ(toast->GetChild("content")->Width(), 606);
    EXPECT_EQ(toast->StageBounds().Center(), Vec2(375, 812));
    // The second toast is now 2.1 seconds old and its time is over.
    RunFor(0.6);
    EXPECT_EQ(UiRoot::Get()->ChildCount(), 0);
}

}  // namespace
}  // namespace QuillonApp
