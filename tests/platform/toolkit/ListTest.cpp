/*
 * Drives lists through reuse, scrolling and looping with simulated fingers. MakeList builds the
 * list and records the indices given to the renderer, and puts clicked titles and the ends of
 * scrolling into one series of notes, so that their order can be checked as well. The expected
 * numbers rest on cells of 200 by 100.
 */
#include "ToolkitTest.h"

namespace Kiln {
namespace {

using testing::ElementsAre;

class UiLists : public ToolkitTest {
protected:
    void MakeList(const std::string& attributes) {
        list = Show(R"(<list name="list" item="cell" )" + attributes + "/>")->GetChild<UiList>("list");
        pane = list->ScrollPane();
        list->itemRenderer = [this](int index, Ref<UiComponent> item) {
            rendered.push_back(index);
            item.As<UiButton>()->SetTitle(std::to_string(index));
        };
        list->onClickItem.Add(list, [this](UiEvent& event) { notes.push_back(event.item.As<UiButton>()->Title()); });
        if (pane) pane->onScrollEnd.Add(Note("rest"));
    }

    Ref<UiList> list;
    Ref<UiScrollPane> pane;
    std::vector<int> rendered;
};

TEST_F(UiLists, ReuseTheirItemsAndFitThem) {
    MakeList(R"(layout="row" gap="10" height="100")");
    list->SetItemCount(3);
    const Ref<UiComponent> last = list->ItemAt(2);
    list->SetItemCount(2);
    list->ResizeToFit();
    EXPECT_EQ(list->Width(), 410);
    // The third item went to the pool when the count fell to 2, and that same object must come
    // back.
    EXPECT_EQ(list->AddItemFromPool(), last);
}

TEST_F(UiLists, AVirtualGridMakesOnlyWhatIsInViewAndGlidesToItsEnd) {
    MakeList(R"(layout="grid" columns="2" scroll="vertical" size="400 250")");
    list->SetVirtual();
    list->SetItemCount(10000);
    // A view of 250 touches rows 0, 1 and half of row 2, which makes six items out of 10000.
    EXPECT_THAT(rendered, ElementsAre(0, 1, 2, 3, 4, 5));

    Drag({100, 240}, {100, 40}, 10, 10);
    RunFor(1);
    EXPECT_EQ(pane->Position(), 200) << "a finger that rested throws nothing";
    Tap({300, 50});
    // At position 200 a tap at y 50 meets the content at 250: row 2, right column, item 2 * 2 + 1
    // = 5.
    EXPECT_THAT(TakeNotes(), ElementsAre("rest", "5"));

    list->ScrollToView(9990, false, true);
    Drag({100, 240}, {100, 40}, 4);
    EXPECT_FALSE(pane->IsAtEnd());
    RunFor(1);
    EXPECT_TRUE(pane->IsAtEnd());
    // The end is at 5000 * 100 - 250 = 499750 and the last row starts at 499900, so it shows at
    // 150.
    EXPECT_EQ(list->ItemAt(9999)->StageBounds(), (Rect{200, 150, 200, 100}));
    EXPECT_LE(list->ChildCount(), 8);

    rendered.clear();
    list->SetItemCount(3);
    EXPECT_EQ(pane->Position(), 0);
    EXPECT_THAT(rendered, ElementsAre(0, 1, 2));
}

TEST_F(UiLists, SpringBackFromBeyondTheirStartAndIgnoreTheFingerWhenToldTo) {
    MakeList(R"(scroll="vertical" size="200 250")");
    list->SetItemCount(9);
    Drag({100, 20}, {100, 220});
    EXPECT_GT(list->ItemAt(0)->LocalToRoot().y, 40);
    RunFor(1);
    EXPECT_EQ(list->ItemAt(0)->LocalToRoot().y, 0);

    pane->SetTouchEnabled(false);
    Drag({100, 220}, {100, 20});
    EXPECT_EQ(pane->Position(), 0);
}

TEST_F(UiLists, ALoopingListSnapsToWholeItemsInBothDirections) {
    // The padding of 100 centres a 200 wide item in the 400 wide view, under the tap at 200.
    MakeList(R"(layout="row" scroll="horizontal" snap="true" gap="20" padding="100 0" size="400 100")");
    list->SetVirtualAndLoop();
    list->SetItemCount(3);
    const auto swipe = [&](float distance, int restFrames) {
        Drag({200, 50}, {200 + distance, 50}, 4, restFrames);
        RunFor(1);
        Tap({200, 50});
        return pane->Position();
    };
    // Items are 220 apart and the three repeat every 660. A slow 60 is less than half an item and
    // falls back to 0. A quick 60 to the right goes one item back, to 660 - 220 = 440, and a quick
    // one to the left wraps round to 0. A slow 150 passes the half at 110 and settles on 220.
    EXPECT_EQ(swipe(-60, 10), 0);
    EXPECT_EQ(swipe(60, 0), 440);
    EXPECT_EQ(swipe(-60, 0), 0);
    EXPECT_EQ(swipe(-150, 10), 220);
    EXPECT_THAT(notes, ElementsAre("rest", "0", "rest", "2", "rest", "0", "rest", "1"));
}

}  // namespace
}  // namespace Kiln
