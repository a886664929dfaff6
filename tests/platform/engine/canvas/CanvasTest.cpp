/*
 * Builds small canvas scenes from inline markup and compares the resulting rectangles, pixels and
 * hits with exact numbers. The screen starts at 750 by 1624, and rectangles are expected in screen
 * pixels counted from the top left, with y growing downwards. The Rects tests look only at layout
 * and visibility, while the Canvases fixture turns graphics on so that its tests can also take
 * screenshots. Objects given no size come out as 100 by 100, which several expected values rest
 * on.
 */
#include "platform/engine/canvas/Canvas.h"

#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Layout.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/scene/Screen.h"
#include "support/WithCanvas.h"
#include "support/graphics/Screenshot.h"

namespace Kiln::Testing {
namespace {

using Rects = WithCanvas<EngineTest>;

TEST_F(Rects, FollowTheirAnchorsWhenTheScreenChanges) {
    ShowOnCanvas(R"(
        <Object name='Corner' anchor='top-right' pos='-10 -20' size='100 50'/>
        <Object name='Sheet' anchor='stretch' inset='10 20 30 40'>
          <Object name='Foot' anchor='bottom-stretch' size='0 60'/>
        </Object>)");
    // Corner's right edge is 750 - 10 = 740, so x is 740 - 100 = 640. Foot gets its width from
    // Sheet, 750 - 10 - 30 = 710, and ends 40 above the bottom: 1624 - 40 - 60 = 1524.
    EXPECT_THAT(RectOf("Corner"), IsRect(640, 20, 100, 50));
    EXPECT_THAT(RectOf("Foot"), IsRect(10, 1524, 710, 60));

    Screen::Resize(500, 812);
    // The canvas now scales by 812 / 1624 = 0.5, so offsets and sizes halve while the anchors
    // follow the new edges: 500 - 5 - 50 = 445 for Corner and 812 - 20 - 30 = 762 for Foot.
    EXPECT_THAT(RectOf("Corner"), IsRect(445, 10, 50, 25));
    EXPECT_THAT(RectOf("Foot"), IsRect(5, 762, 480, 30));
}

TEST_F(Rects, TheLocalPositionAndTheAnchoredOneMoveTogether) {
    ShowOnCanvas("<Object name='Panel' size='400 400'><Object name='Tag' anchor='top' pos='0 -10'/></Object>");
    const auto tag = The<RectTransform>("Tag");
    // The local position counts from the middle of Panel, the anchored one from its top edge: 200
    // - 10 = 190.
    EXPECT_THAT(tag->GetTransform()->LocalPosition(), IsAt(0, 190));

    tag->GetTransform()->SetLocalPosition({5, 100, 0});
    // Setting the local y to 100 made the anchored y 100 - 200 = -100. That offset is what
    // survives the resize: the top edge rises to 300, so the local y becomes 200.
    The<RectTransform>("Panel")->SetHeight(600);
    EXPECT_THAT(tag->AnchoredPosition(), IsAt(5, -100));
    EXPECT_THAT(tag->GetTransform()->LocalPosition(), IsAt(5, 200));
}

TEST_F(Rects, KeepTheirOffsetWhenClonedAndTheirPlaceWhenMovedInTheWorld) {
    const auto canvas = ShowOnCanvas(
        "<Object name='Panel' size='400 400'><Object name='Tag' anchor='top-stretch' pos='0 -10' size='-40 "
        "50'/></Object>");
    const auto copy = Scenes::Find("Tag")->Clone();
    copy->SetName("Copy");
    copy->GetTransform()->SetParent(canvas->GetTransform(), false);
    // Without keeping the world position, the copy applies its old offsets to the new parent: the
    // width is 750 - 40 = 710 and the top lies 10 below the canvas edge.
    EXPECT_THAT(RectOf("Copy"), IsRect(20, 10, 710, 50));

    The<Transform>("Tag")->SetParent(canvas->GetTransform(), true);
    // Here the place on screen wins and the offsets have to adapt. Panel is centred at 175, 612,
    // so Tag stays at 175 + 20 = 195 and 612 + 10 = 622, still 400 - 40 = 360 wide.
    EXPECT_THAT(RectOf("Canvas/Tag"), IsRect(195, 622, 360, 50));
}

TEST_F(Rects, NestedGroupsAndFittersSettleInOneFrame) {
    ShowOnCanvas(R"(
        <VerticalLayoutGroup name='Column' anchor='top-left' padding='10 20' spacing='5' align='TopLeft'>
          <ContentSizeFitter horizontal='true' vertical='true'/>
          <HorizontalLayoutGroup name='Line' spacing='10' align='Bottom'>
            <ContentSizeFitter horizontal='true' vertical='true'/>
            <Object name='A' size='30 40'/><Object name='B' size='50 20'/><Object name='Badge'><IgnoreLayout/></Object>
          </HorizontalLayoutGroup>
          <GridLayoutGroup name='Grid' size='70 70' cellSize='30 30' spacing='10'>
            <Object name='C'/><Object name='D'/><Object name='E'/>
          </GridLayoutGroup>
        </VerticalLayoutGroup>)");
    // Line fits A and B as 30 + 10 + 50 = 90 by 40, leaving Badge out. Column adds its padding: 90
    // + 2 * 10 = 110 wide and 20 + 40 + 5 + 70 + 20 = 155 high.
    EXPECT_THAT(The<RectTransform>("Column")->Size(), IsAt(110, 155));
    EXPECT_THAT(RectOf("B"), IsRect(50, 40, 50, 20));
    // Two 30 wide cells and their gap fill the 70 wide grid, so E opens the second row: 20 + 40 +
    // 5 + 30 + 10 = 105.
    EXPECT_THAT(RectOf("E"), IsRect(10, 105, 30, 30));

    Scenes::Find("A")->SetActive(false);
    // Line shrinks to 50 by 20, so the grid now decides the width, 70 + 20 = 90, and the height
    // drops by 20.
    EXPECT_THAT(RectOf("Column"), IsRect(0, 0, 90, 135));
}

TEST_F(Rects, TheInspectorListsOnlyWhatShows) {
    ShowOnCanvas(R"(
        <RectMask name='Window' anchor='top-left'>
          <Object name='Half' pos='50 0'/><Object name='Outside' pos='200 0'/>
        </RectMask>
        <CanvasGroup name='Faded' alpha='0'><Object name='Inside'/></CanvasGroup>
        <Canvas name='Off' enabled='false'><Object name='Below'/></Canvas>)");
    // Half spans 50 to 150, but the mask ends at 100, so the rectangle reported is only the part
    // that shows.
    EXPECT_THAT(RectOf("Half"), IsRect(50, 0, 50, 100));
    // Three separate reasons to be hidden: outside the mask, below a group with zero alpha, and on
    // a disabled canvas.
    for (const char* hidden : {"Outside", "Inside", "Below"}) EXPECT_FALSE(Visible(hidden)) << hidden;
}

class Canvases : public WithCanvas<EngineTest> {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        UseGraphics();
    }

    // Names the front object at a point counted from the top left, or gives an empty string when
    // nothing is hit. The raycast counts y from the bottom, hence the flip.
    static std::string FrontAt(Vec2 point) {
        const auto hits = EventSystem::RaycastAll({point.x, Screen::Size().y - point.y});
        return hits.empty() ? "" : hits.front().object->Name();
    }

    const Vec2 centre{375, 812};
};

TEST_F(Canvases, WhatIsDrawnOnTopIsWhatIsHit) {
    Show(R"(
        <Object name='All'>
          <Camera name='Eye' position='3 4 -10' orthographic='false'/>
          <Canvas name='Overlay' sortingOrder='-9'><GraphicRaycaster/><Image name='White'/></Canvas>
          <Canvas name='Layered' renderMode='ScreenSpaceCamera' worldCamera='Eye' sortingLayer='DefaultTop'>
            <GraphicRaycaster/><Image name='Yellow' color='#ff0'/>
          </Canvas>
          <Canvas name='Low' renderMode='ScreenSpaceCamera' worldCamera='Eye' sortingOrder='1'>
            <GraphicRaycaster/>
            <RectMask name='Pinhole' size='1 1' pos='300 0'>
              <Canvas name='Raised' pos='-300 0' overrideSorting='true' sortingOrder='3'>
                <GraphicRaycaster/><Image name='Blue' color='#00f'/>
              </Canvas>
            </RectMask>
            <Image name='Red' color='#f00'/>
          </Canvas>
          <Canvas name='High' renderMode='ScreenSpaceCamera' worldCamera='Eye' sortingOrder='2'>
            <GraphicRaycaster/><Image name='Green' color='#0f0'/>
          </Canvas>
        </Object>)");
    // Overlay wins despite its order of -9, and a sorting layer outranks the order. Blue's own
    // order of 3 lifts it above Green's 2 although its parent canvas has 1, and the tiny mask
    // above it must not clip it.
    const std::pair<const char*, const char*> frontToBack[] = {
        {"White", "#fff"}, {"Yellow", "#ff0"}, {"Blue", "#00f"}, {"Green", "#0f0"}, {"Red", "#f00"}};
    for (const auto& [name, color] : frontToBack) {
        EXPECT_EQ(FrontAt(centre + 45.0f), name);
        EXPECT_THAT(Screenshot().BoundsOf(color, {300, 700, 150, 200}), IsRect(325, 762, 100, 100)) << name;
        // Uncovers the next image, which lies in the same 100 by 100 square, for the next round.
        Scenes::Find(name)->SetActive(false);
    }
}

TEST_F(Canvases, ACardShowsBothFacesButTakesTapsOnlyFromTheFront) {
    ShowOnCanvas("<Image name='Card' size='400 200' color='#f00'/>");
    for (const auto& [degrees, hit] : {std::pair(60, "Card"), std::pair(120, "")}) {
        The<Transform>("Card")->SetLocalEulerAngles({0, degrees, 0});
        // Turning by 60 or 120 degrees narrows the card to 400 * 0.5 = 200, so both faces cover
        // 275 to 475.
        EXPECT_THAT(Screenshot().BoundsOf("#f00", {100, 700, 550, 250}), IsRect(275, 712, 200, 200));
        EXPECT_EQ(FrontAt(centre + Vec2(90, 0)), hit);
        // Inside the unturned card, whose half width is 200, but outside the turned one, whose
        // half width is 100.
        EXPECT_EQ(FrontAt(centre + Vec2(110, 0)), "");
    }
}

TEST_F(Canvases, GroupsMultiplyAlsoAcrossACanvasThatIsSortedApart) {
    ShowOnCanvas(R"(
        <CanvasGroup name='Outer' alpha='0.5' interactable='false'>
          <Canvas name='Apart' overrideSorting='true'>
            <GraphicRaycaster/><CanvasGroup alpha='0.5'/><Image name='Key'><Button/></Image>
          </Canvas>
        </CanvasGroup>)");
    // White at 0.5 * 0.5 = 0.25 over black gives 64, or 40 in hex.
    EXPECT_THAT(Screenshot().At(centre), IsColor("#404040"));
    The<Button>("Key")->onClick.Add([] { ADD_FAILURE() << "clicked below a group that is not interactable"; });
    Tap(centre);
}

TEST_F(Canvases, AStillScreenIsNeitherLaidOutNorDrawn) {
    struct Counter : LayoutController {
        void ApplyLayout() override { ++passes; }
        int passes = 0;
    };
    Show(R"(
        <Object name='All' position='1 2 3' scale='0.7'>
          <Camera name='Eye' position='0.1 0.2 -10'/>
          <Canvas name='Canvas' anchor='stretch' renderMode='ScreenSpaceCamera' worldCamera='Eye'>
            <GraphicRaycaster/>
            <ScrollRect name='List' size='333 333'>
              <VerticalLayoutGroup name='Content' anchor='top-stretch' expandWidth='true'>
                <ContentSizeFitter vertical='true'/><Button name='Row' size='0 777.7'/>
              </VerticalLayoutGroup>
            </ScrollRect>
          </Canvas>
        </Object>)");
    const auto counter = Scenes::Find("Row")->AddComponent<Counter>();
    Screen::Resize(701, 1333);
    Drag(CentreOf("List"), CentreOf("List") + Vec2(0, 100));
    // Gives the movement left over from the drag time to end, so that the frames counted below
    // start from rest.
    RunFor(2);
    Screen::BeginFrame(Screen::DrawPolicy::WhenChanged);
    Frames(2);

    // Drops the passes made while settling; only the five still frames may count.
    counter->passes = 0;
    Screen::BeginFrame(Screen::DrawPolicy::WhenChanged);
    Frames(5);
    EXPECT_FALSE(Screen::WasDrawn());
    EXPECT_EQ(counter->passes, 0);
}

}  // namespace
}  // namespace Kiln::Testing
