/*
 * Tests a scroll view that shows a long list with a small pool of objects, giving an object a new
 * index when its row leaves the view. Build lays out the list and records in `filled` the indices
 * the view asks to have filled; ScrollBy clears that record, moves the content and runs one frame.
 * Content moves up as its y grows, so Travel is 0 at the top and negative when pulled below it.
 */
#include "lobby/rank/UIScrollView.h"
#include "support/WithCanvas.h"

namespace AssetsLobbyCoreApp {
namespace {

using Kiln::Ref;
using namespace testing;

class RecyclingList : public Testing::WithCanvas<Testing::EngineTest> {
protected:
    /// A view of 450 x 450 in the screen's top left corner, with items of 100 x 100.
    void Build(const std::string& settings, const std::string& children = {}) {
        RegisterComponents<UIScrollView>();
        ShowOnCanvas(
            "<Image name='List' anchor='top-left' size='450 450'><UIScrollView content='Content' itemTemplate='Item' " +
            settings +
            R"(/><Object name='Viewport' anchor='stretch' pivot='0 1'><Object name='Content' anchor='top-left'/>
                     </Object><Image name='Item' size='100 100'/>)" +
            children + "</Image>");
        view = The<UIScrollView>("List");
        // Set before the frames run, so that `filled` holds the first fill as well.
        view->SetAcOnItemRander([this](int index, const Ref<RectTransform>&) { filled.push_back(index); });
        Frames(3);
    }

    void ScrollBy(Vec2 position) {
        filled.clear();
        view->content->SetAnchoredPosition(position);
        Frame();
    }

    std::vector<int> Shown() const {
        std::vector<int> indices;
        for (const auto& item : view->VirtualItems()) {
            // Pool objects without a row stay in VirtualItems but are switched off, so they are
            // left out here.
            if (item.transform->Host().IsActiveSelf()) indices.push_back(item.actualIndex);
        }
        return indices;
    }

    float Travel() const { return view->content->AnchoredPosition().y; }

    Ref<UIScrollView> view;
    std::vector<int> filled;
};

TEST_F(RecyclingList, TenThousandRowsUseAScreenfulOfObjects) {
    // The itemSize of 7 has no say: rows are as high as the template, and 10,000 of 100 make
    // 1,000,000.
    Build("numItems='10000' itemSize='7 7'");
    const int objects = Scenes::ObjectCount();
    EXPECT_THAT(filled, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_EQ(view->content->Size(), Vec2(450, 1'000'000));

    // Rows 0 and 1 have left the view, so their two objects come back as 6 and 7. At 290 row 2 is
    // still the first in view and nothing is filled.
    ScrollBy({0, 250});
    EXPECT_THAT(filled, ElementsAre(6, 7));
    EXPECT_THAT(RectOf("Content/3"), Testing::IsRect(0, 50, 100, 100));
    ScrollBy({0, 290});
    EXPECT_THAT(filled, IsEmpty());

    view->SetVerticalNormalizedPosition(0);
    Frame();
    EXPECT_THAT(Shown(), UnorderedElementsAre(9995, 9996, 9997, 9998, 9999));
    EXPECT_EQ(Scenes::ObjectCount(), objects);
}

TEST_F(RecyclingList, ThePoolGrowsWithTheCountAndAnItemThatComesBackIsFilledAfresh) {
    Build("numItems='3' space='0 20'");
    EXPECT_THAT(view->VirtualItems(), SizeIs(3));
    view->SetNumItems(10);
    // A cell is 100 plus 20 of space, and a view of 450 can touch at most five of them at once: 1
    // + 3 x 120 + 89.
    EXPECT_THAT(view->VirtualItems(), SizeIs(5));
    view->SetNumItems(0);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_EQ(view->content->Size().y, 0);
    filled.clear();
    view->SetNumItems(2);
    EXPECT_THAT(filled, ElementsAre(0, 1));
    EXPECT_THROW(view->GetCellSize(2), std::out_of_range);
}

TEST_F(RecyclingList, AMarginOfSeveralCellsSkipsNoLine) {
    Build("numItems='100' fixedCount='2' margin='250 250 0 0'");
    for (const auto& [travel, line] : {std::pair(0, 0), {120, 0}, {349, 0}, {350, 1}}) {
        view->motionType = UIScrollView::MotionType::Horizontal;
        view->content->SetAnchoredPosition({-travel, 0});
        view->RefreshList();
        EXPECT_EQ(view->PresentIndex(), line) << travel;
        view->motionType = UIScrollView::MotionType::Vertical;
        view->content->SetAnchoredPosition({0, travel});
        view->RefreshList();
        EXPECT_EQ(view->PresentIndex(), line) << travel;
    }
    EXPECT_EQ(The<RectTransform>("Content/3")->AnchoredPosition(), Vec2(400, -400));
}

TEST_F(RecyclingList, ALoopWrapsItsIndicesAndSnapsTheShortWayRound) {
    Build("numItems='5' loop='true' movementType='Unrestricted' scaleCurve='true'");
    ScrollBy({0, -100});
    EXPECT_THAT(filled, ElementsAre(4));
    ScrollBy({0, 400});
    // One round is 500 long. From 400, item 0 is 100 ahead or 400 behind, so the travel ends at
    // 500 and is not brought back to 0.
    view->ScrollTo(0, 0.3F);
    RunFor(0.5);
    EXPECT_EQ(Travel(), 500);
    // The centre of item 2 lies 250 below the view's top, which gives a scale of about 0.722.
    EXPECT_NEAR(The<Transform>("Content/2")->LocalScale().x, 1 - 0.5 * 250 / 450, 0.001);
}

TEST_F(RecyclingList, ADragStretchesSpringsBackCoastsAndSnaps) {
    Build("numItems='100' autoAttach='false'");
    int rests = 0;
    view->OnItemScrollDone.Add([&](Vec2) { ++rests; });
    Press({50, 100});
    MoveTo({50, 130});
    // The drag counts from 130, where the move before began it: 300 on, of which the resistance
    // past the edge leaves 120.7.
    MoveTo({50, 430});
    EXPECT_NEAR(Travel(), -120.7, 0.1) << "300 past the edge";
    Lift({50, 430});
    RunFor(2);
    EXPECT_NEAR(Travel(), 0, 0.1);

    view->autoAttach = true;
    rests = 0;
    Drag({50, 400}, {50, 100});
    const float atRelease = Travel();
    RunFor(6);
    EXPECT_GT(Travel(), atRelease + 300);
    // With autoAttach the coasting must end on a whole row, a multiple of 100.
    EXPECT_EQ(std::fmod(Travel(), 100), 0);
    EXPECT_GE(rests, 1);

    view->movementType = UIScrollView::MovementType::Clamped;
    view->scrollSensitivity = 1000;
    Send({.kind = Kind::Wheel, .position = {50, 100}, .wheel = {0, 20}});
    EXPECT_EQ(Travel(), 0);
}

TEST_F(RecyclingList, AScrollBarTakesRoomOnlyWhileItIsNeededAndMovesTheList) {
    Build(
        "numItems='9' verticalScrollbar='Bar' verticalScrollbarVisibility='AutoHideAndExpandViewport' "
        "verticalScrollbarSpacing='5'",
        "<Scrollbar name='Bar' anchor='right' size='20 50' vertical='true'><Image name='Handle'/></Scrollbar>");
    const Ref<Scrollbar> bar = The<Scrollbar>("Bar");
    // 450 less 20 for the bar and 5 of spacing. Nine rows are 900 high, so the handle fills half
    // the bar, value 1 is the top and value 0 a travel of 450.
    EXPECT_EQ(view->Viewport()->Size(), Vec2(425, 450));
    EXPECT_EQ(bar->GetRectTransform()->Size(), Vec2(20, 450));
    EXPECT_THAT(std::pair(bar->Value(), bar->Size()), Pair(1, 0.5F));
    bar->SetValue(0);
    EXPECT_EQ(Travel(), 450);

    view->SetNumItems(2);
    Frames(2);
    EXPECT_FALSE(bar->Host().IsActiveSelf());
    EXPECT_EQ(view->Viewport()->Size(), Vec2(450, 450));
}

}  // namespace
}  // namespace AssetsLobbyCoreApp
