/*
 * Drives the engine with made-up pointer and key events, then checks what the polling calls report
 * and which handlers the events reach. The raw input tests read touches, buttons and axes straight
 * after an event. The routing tests build a small tree of handlers that write to one shared list,
 * and compare that list, in order, with what a gesture should cause. The list outlives a test, so
 * the fixture empties it at the start, and reading it empties it again.
 */
#include "platform/engine/input/Input.h"

#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/input/EventSystem.h"
#include "support/WithCanvas.h"

namespace Kiln::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using RawInput = WithCanvas<EngineTest>;

TEST_F(RawInput, TheFirstFingerActsAsTheLeftButtonWhateverTheUiDoes) {
    ShowOnCanvas("<Button name='Cover' anchor='stretch'/>");
    // Being the first one down makes finger 5 the left button, not its number. The host counts y
    // from the top and the engine from the bottom: on a screen 1624 high, 24 becomes 1600.
    Press({100, 24}, 5);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_THAT(Input::MousePosition(), IsAt(100, 1600));

    Press({300, 300}, 6);
    MoveTo({310, 320}, 6);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_THAT(Input::Touches()[1].deltaPosition, IsAt(10, -20));
    EXPECT_THAT(Input::MousePosition(), IsAt(100, 1600));

    Lift({100, 24}, 5);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
    // The finger that is still down does not inherit the button, and the ended touch is gone by
    // the next frame.
    MoveTo({0, 0}, 6);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0) || Input::GetMouseButtonUp(0));
}

TEST_F(RawInput, WithoutMultiTouchASecondFingerIsIgnoredUntilItLifts) {
    Input::SetMultiTouchEnabled(false);
    Press({1, 1}, 0);
    Press({2, 2}, 1);
    EXPECT_EQ(Input::TouchCount(), 1);
    Lift({1, 1}, 0);
    // Finger 1 was turned away at its press, so moving it starts no touch even though finger 0 has
    // gone.
    MoveTo({3, 3}, 1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THAT(Input::Events(), IsEmpty());
}

TEST_F(RawInput, KeysDriveTheAxesAndUnknownCodesAreHarmless) {
    for (const int key : {int{'a'}, static_cast<int>(KeyCode::UpArrow), -1, 100000}) {
        Send({.kind = Kind::KeyDown, .key = key});
    }
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_FALSE(Input::AnyKeyDown());
}

std::vector<std::string> heard;

struct Tappable : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(PointerEventData&) override { heard.push_back(Name() + " down"); }
    void OnPointerUp(PointerEventData&) override { heard.push_back(Name() + " up"); }
    void OnPointerClick(PointerEventData&) override { heard.push_back(Name() + " click"); }
};

struct Draggable : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void OnBeginDrag(PointerEventData&) override { heard.push_back(Name() + " begin"); }
    void OnDrag(PointerEventData&) override { heard.push_back(Name() + " drag"); }
    void OnEndDrag(PointerEventData&) override { heard.push_back(Name() + " end"); }
};

/// A UI system of another kind, behind the canvases.
struct Stage : Raycaster, IPointerDownHandler {
    // Reports a hit wherever the pointer is, so the stage takes a press that nothing in front of
    // it stops.
    void Raycast(const PointerEventData&, std::vector<RaycastResult>& hits) override {
        hits.push_back({.object = GetSceneObject(), .module = this});
    }
    float RenderOrder() override { return 1; }
    void OnPointerDown(PointerEventData&) override { heard.emplace_back("stage down"); }
};

class Routing : public WithCanvas<EngineTest> {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        RegisterComponents<Tappable, Draggable>();
        heard.clear();
        // List spans x from 175 to 575 and Row from 275 to 475. Icon fills Row but has no handler,
        // so events that hit it have to climb.
        ShowOnCanvas(R"(
            <Draggable name='List' size='400 400'>
              <Tappable name='Row' size='200 200'><Image name='Icon' anchor='stretch'/></Tappable>
            </Draggable>)");
    }

    static std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    const Vec2 centre{375, 812};
};

TEST_F(Routing, EachEventBubblesToItsOwnNearestTaker) {
    // Five pixels are too few to begin a drag, so Row gets its click. Forty begin one on List,
    // which releases Row early and without a click.
    Drag(centre, centre + Vec2(5, 0));
    EXPECT_THAT(Heard(), ElementsAre("Row down", "Row up", "Row click"));

    Drag(centre, centre + Vec2(40, 0), 2);
    EXPECT_THAT(Heard(), ElementsAre("Row down", "List begin", "Row up", "List drag", "List drag", "List end"));
}

TEST_F(Routing, AReleaseElsewhereOrACancelIsNoClick) {
    The<Draggable>("List")->SetEnabled(false);
    Drag(centre, {10, 10});
    Press(centre);
    Send({.kind = Kind::PointerCancel, .position = centre});
    EXPECT_THAT(Heard(), ElementsAre("Row down", "Row up", "Row down", "Row up"));
}

TEST_F(Routing, APressAndReleaseWithinOneFrameIsAClick) {
    // Push only queues the press, so both events are waiting when Lift runs the frame.
    HostInput::Push({.kind = Kind::PointerDown, .position = centre});
    Lift(centre);
    EXPECT_THAT(Heard(), ElementsAre("Row down", "Row up", "Row click"));
}

TEST_F(Routing, OnlyTheFrontMostSystemGetsAPress) {
    SceneObject::Create("Stage")->AddComponent<Stage>();
    Tap({10, 10});
    EXPECT_THAT(Heard(), ElementsAre("stage down"));

    // The cover's image has no handler, yet the press goes no further: neither the stage nor Row
    // behind it is tried instead.
    const auto cover = Show("<Canvas name='Cover' sortingOrder='5'><Image/><GraphicRaycaster/><CanvasGroup/></Canvas>");
    Tap({10, 10});
    Tap(centre);
    EXPECT_THAT(Heard(), IsEmpty());

    cover->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Tap(centre);
    EXPECT_THAT(Heard(), ElementsAre("Row down", "Row up", "Row click"));
}

TEST_F(Routing, AHandlerMayDestroyItsCanvasAndThrow) {
    // The button on Icon gets the click before Row. Its callback destroys the canvas that holds
    // the button while the click is still being delivered, and the exception must end up as a
    // logged error.
    Scenes::Find("Icon")->AddComponent<Button>()->onClick.Add([] {
        DestroyNow(Scenes::Find("Canvas"));
        throw std::runtime_error("spilt");
    });
    Tap(centre);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("spilt")));
    Tap(centre);
    EXPECT_FALSE(EventSystem::IsPointerOverObject());
}

}  // namespace
}  // namespace Kiln::Testing
