/*
 * Plays touches, mouse and key events into small canvases built from markup and checks what the UI
 * components and the global input manager make of them. Handlers and callbacks append to one list
 * of words, which Heard hands over and empties, so each comparison covers the events since the
 * last. Positions are given in canvas pixels with the centre at 375, 812. The components are read
 * back through their placement, the raycast order or the recorded words, and settings such as the
 * platform are changed before a Restart.
 */
#include "framework/FrameworkTest.h"
#include "framework/ui/EventButtonListener.h"
#include "framework/ui/EventTriggerListener.h"
#include "framework/ui/GlobalInputManager.h"
#include "framework/ui/ImageFrameAnimate.h"
#include "framework/ui/OverrideSortingCanvas.h"
#include "framework/ui/ScrollRectBigMap.h"
#include "framework/ui/ScrollViewAutoScroll.h"
#include "framework/ui/UIDragComponent.h"
#include "platform/engine/input/EventSystem.h"
#include "support/WithCanvas.h"

namespace KavriFramework {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::IsAt;
using testing::IsEmpty;
using enum EnumTouchEventType;

class Interaction : public Testing::WithCanvas<FrameworkTest> {
protected:
    /// A handler that notes its name and its first parameter.
    OnTouchEventHandle Noting(std::string name) {
        return [this, name](const Ref<SceneObject>&, TouchHandleData&, const TouchParams& params) {
            // The first parameter must be a string literal, because any_cast throws for any other
            // stored type.
            heard.push_back(params.empty() ? name : name + std::any_cast<const char*>(params[0]));
        };
    }
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
    // The first hit is the front object; at() throws if nothing lies there.
    static std::string FrontAtCentre() { return EventSystem::RaycastAll({375, 812}).at(0).object->Name(); }

    const Vec2 centre{375, 812};
    std::vector<std::string> heard;
};

TEST_F(Interaction, ASlotsHandlersAreReplacedOrChainedAndShareTheLatestParameters) {
    ShowOnCanvas("<Image name='Key'/>");
    const auto listener = EventButtonListener::Get(Scenes::Find("Key"));
    listener->SetEventHandle(OnClick, Noting("dropped"));
    listener->SetEventHandle(OnClick, Noting("a"), {"1"});
    const OnTouchEventHandle twice = Noting("b");
    // The chain becomes a, b, c, b. A copy of a handle counts as the same one, and RemoveHandle
    // takes away the last match, leaving a, b, c. All of them get "2", as the latest parameters
    // replace the "1" given for a.
    for (const auto& handle : {twice, Noting("c"), twice}) listener->AddEventHandle(OnClick, handle, {"2"});
    listener->Slot(OnClick)->RemoveHandle(twice);
    Tap(centre);
    EXPECT_THAT(Heard(), ElementsAre("a2", "b2", "c2"));

    listener->Slot(OnClick)->DestoryHandle();
    Tap(centre + 20.0f);
    // With its handlers gone the slot no longer takes in events, so it keeps the position of the
    // first tap.
    EXPECT_THAT(listener->Slot(OnClick)->touchHandleData.pointerEventData->position, IsAt(375, 812));
    listener->SetEventHandle(OnDragBegin, Noting("never"));
    // A button listener has no slot for drags, so setting such a handler does nothing.
    EXPECT_EQ(listener->Slot(OnDragBegin), nullptr);
}

TEST_F(Interaction, ATriggerListenerHearsEveryEventAndAButtonListenerLetsDragsPass) {
    ShowOnCanvas(
        "<Image name='Pad' size='400 400'><Image name='Key' pos='0 150'><EventButtonListener/></Image></Image>");
    const auto pad = EventTriggerListener::Get(Scenes::Find("Pad"));
    const std::pair<EnumTouchEventType, const char*> slots[] = {
        {OnClick, "click"},      {OnDown, "down"}, {OnUp, "up"},         {OnEnter, "enter"},
        {OnExit, "exit"},        {OnDrag, "drag"}, {OnSelect, "select"}, {OnDragBegin, "begin"},
        {OnDragEnd, "end"},      {OnDrop, "drop"}, {OnMove, "move"},     {OnScroll, "scroll"},
        {OnDeSelect, "deselect"}};
    for (const auto& [type, name] : slots) pad->SetEventHandle(type, Noting(name));

    Tap(centre);
    Send({.kind = Kind::Wheel, .wheel = {0, 1}});
    // The arrow reaches Pad as a move because the tap before it left Pad selected.
    HitKey(static_cast<int>(KeyCode::LeftArrow));
    EXPECT_THAT(Heard(), ElementsAre("enter", "select", "down", "up", "click", "exit", "scroll", "move"));

    Drag(CentreOf("Key"), centre, 1);
    // Key takes the press itself, so Pad hears no down, up or click, but drags pass on to it.
    // Pressing Key also takes the selection away from Pad.
    EXPECT_THAT(Heard(), ElementsAre("enter", "deselect", "begin", "drag", "drop", "end", "exit"));
}

TEST_F(Interaction, ADraggedObjectFollowsTheFingerAndIsAlwaysTouchableAfterwards) {
    ShowOnCanvas(
        R"(<Image name='Bin' pos='200 0'/><Image name='Chip'><UIDragComponent IsAutoActivate='true'/></Image>)");
    EventTriggerListener::Get(Scenes::Find("Bin"))->SetEventHandle(OnDrop, Noting("drop"));
    const auto chip = The<UIDragComponent>("Chip");
    Drag(centre, centre + Vec2(200, 0));
    // The finger ends at 575, on Bin, and the chip at 555. Bin hears the drop although the chip
    // lies under the finger.
    EXPECT_THAT(CentreOf("Chip"), IsAt(555, 812));
    EXPECT_THAT(Heard(), ElementsAre("drop"));

    // The chip is pressed 25 left of and 12 above its centre. With IsFreedom off its centre jumps
    // to the finger; keeping the offset would put it at 400, 824.
    chip->IsFreedom = false;
    Press({530, 800});
    MoveTo(centre);
    // Switched off in the middle of a drag, the chip ignores the lift at 0, 0 but must still
    // become touchable again.
    chip->IsActivate = false;
    Lift({0, 0});
    EXPECT_THAT(CentreOf("Chip"), IsAt(375, 812));
    EXPECT_EQ(FrontAtCentre(), "Chip");
}

TEST_F(Interaction, TwoFingersZoomABigMapAroundThemselvesAndOneScrollsIt) {
    ShowOnCanvas(R"(
        <ScrollRectBigMap name='Map' size='600 600' inertia='false'>
          <Object name='Content' size='2000 2000'><PinchZoom/><Image name='Town' pos='100 0' size='10 10'/></Object>
        </ScrollRectBigMap>)");
    const Vec2 town = CentreOf("Town");
    Press(town - Vec2(150, 0), 0);
    Press(town + Vec2(50, 0), 1);
    // The gap grows from 200 to 300. The fingers now stand 150 to either side of Town, so zooming
    // around their present midpoint leaves it in place; the midpoint at the start, 50 further
    // left, would have pushed it aside.
    MoveTo(town + Vec2(150, 0), 1);
    EXPECT_THAT(The<Transform>("Content")->LocalScale() * 100.0f, IsAt(90, 90));
    EXPECT_THAT(CentreOf("Town"), IsAt(town.x, town.y));

    Lift(town + Vec2(150, 0), 1);
    // The first move starts the drag and the second scrolls: of the 70 pixels, the 50 between the
    // two moves reach the map.
    MoveTo(town - Vec2(150, 20), 0);
    MoveTo(town - Vec2(150, 70), 0);
    Lift(town - Vec2(150, 70), 0);
    EXPECT_THAT(CentreOf("Town"), IsAt(town.x, town.y - 50));

    // Far more wheel travel than needed, to show that the scale stops at 0.1.
    for (int turn = 0; turn < 2; ++turn) Send({.kind = Kind::Wheel, .wheel = {0, -100}});
    EXPECT_FLOAT_EQ(The<Transform>("Content")->LocalScale().x, 0.1f);
    EXPECT_THAT(The<RectTransform>("Content")->Pivot() * 100.0f, IsAt(50, 50));
}

TEST_F(Interaction, ABigMapTakesDragsFromOneFingerOrFromTheLeftButtonOnWindowsOnly) {
    using enum PlatformKind;
    using enum DesktopSystem;
    struct Case {
        PlatformKind platform;
        DesktopSystem system;
        bool isLeftButtonHeld;
        int touchCount;
        bool passes;
    };
    // On phones exactly one touch passes and the button is ignored. On the desktop the held button
    // passes on Windows alone, whatever the touch count.
    const Case cases[] = {
        {Android, Linux, false, 1, true}, {Android, Linux, true, 2, false},  {Ios, MacOs, false, 1, true},
        {Ios, MacOs, false, 3, false},    {Desktop, Windows, true, 0, true}, {Desktop, Windows, false, 1, false},
        {Desktop, MacOs, true, 0, false}, {Desktop, Linux, true, 0, false},  {Desktop, Other, true, 0, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(&row - cases);
        EXPECT_EQ(ScrollRectBigMap::PassesDrag(row.platform, row.system, row.isLeftButtonHeld, row.touchCount),
                  row.passes);
    }

    // The table above is checked on every host; the live drag below expects the map to stay put,
    // which does not hold on Windows.
    if (kDesktopSystem == Windows) GTEST_SKIP() << "a Windows desktop scrolls with the left button";
    options.platform = Desktop;
    // The platform is set beforehand so that the restarted application runs with it.
    Restart();
    ShowOnCanvas(R"(
        <ScrollRectBigMap name='Map' size='600 600' inertia='false'>
          <Object name='Content' size='2000 2000'><Image name='Town' size='10 10'/></Object>
        </ScrollRectBigMap>)");
    const Vec2 town = CentreOf("Town");
    Drag(town, town - Vec2(0, 50));
    EXPECT_THAT(CentreOf("Town"), IsAt(town.x, town.y));
}

TEST_F(Interaction, AListScrollsToAnItem) {
    ShowOnCanvas(R"(
        <ScrollRect name='List' size='200 200' pivot='0.5 1'><ScrollViewAutoScroll/>
          <Object name='Content' anchor='top' size='200 900'>
            <Object name='First' anchor='top' pos='0 -20'/><Object name='Far' anchor='top' pos='0 -500'/>
          </Object>
        </ScrollRect>)");
    const auto scroller = The<ScrollViewAutoScroll>("List");
    // Index 2 lies past the two items and simply counts as out of view.
    EXPECT_TRUE(scroller->IsView(0) && !scroller->IsView(1) && !scroller->IsView(2));
    scroller->MoveTo(Scenes::Find("Far"), 1);
    // Far starts 480 below First, more than the 200 the list shows, so bringing one into view
    // pushes the other out.
    EXPECT_TRUE(!scroller->IsView(0) && scroller->IsView(1));
    EXPECT_NEAR(RectOf("Far").y - RectOf("List").y, 15, 0.1);
}

TEST_F(Interaction, AnObjectTakesAnOrderOfItsOwnAndGivesItBack) {
    ShowOnCanvas("<Image name='Back'><OverrideSortingCanvas OrderInLayer='-1'/></Image><Image name='Front'/>");
    const auto sorting = The<OverrideSortingCanvas>("Back");
    // Back is declared first and starts at order -1, so Front covers it until this raises it.
    // SetReOrderInLayer then returns to the earlier order.
    sorting->SetDataByCanRe(100);
    EXPECT_EQ(FrontAtCentre(), "Back");
    sorting->SetReOrderInLayer();
    EXPECT_EQ(FrontAtCentre(), "Front");
    // The sorting layer outweighs the order, so even -5 comes out in front. Passing false
    // afterwards gives up the override, and Front covers Back again.
    sorting->SetData("DefaultTop", -5);
    EXPECT_EQ(FrontAtCentre(), "Back");
    sorting->SetData("DefaultTop", -5, false);
    EXPECT_EQ(FrontAtCentre(), "Front");

    Destroy(sorting);
    Frames(2);
    // The Canvas goes with the component, and both images can still be hit.
    EXPECT_FALSE(The<Canvas>("Back"));
    EXPECT_EQ(EventSystem::RaycastAll({375, 812}).size(), 2u);
}

TEST_F(Interaction, FramesPlayOnceOrInALoopAndRestWhileInactive) {
    ShowOnCanvas("<Image name='Flame'><ImageFrameAnimate _delayTime='0.1'/></Image>");
    const auto flame = The<ImageFrameAnimate>("Flame");
    const auto texture = New<Texture>(2, 2);
    const std::vector sprites{Sprite::Of(texture), Sprite::Of(texture), Sprite::Of(texture)};
    flame->SetSprites(sprites);
    flame->FrameChangeEvent.Add([&](int frame) { heard.push_back(std::to_string(frame)); });
    flame->FinishEvent.Add([&] { heard.emplace_back("end"); });
    flame->Play();
    RunFor(1);
    EXPECT_THAT(Heard(), ElementsAre("0", "1", "2", "end"));
    EXPECT_TRUE(flame->GetImage()->GetSprite() == sprites[2]);

    flame->_isLoop = true;
    flame->Play();
    // At 0.1 s a frame, 0.45 s shows 0, 1, 2, 0, 1. The second spent inactive adds nothing, and
    // the next 0.15 s brings the active time to 0.60 s and adds 2 and 0. Stop ends the loop
    // without an "end".
    RunFor(0.45);
    flame->Host().SetActive(false);
    RunFor(1);
    flame->Host().SetActive(true);
    RunFor(0.15);
    flame->Stop(true);
    RunFor(1);
    EXPECT_THAT(Heard(), ElementsAre("0", "1", "2", "0", "1", "2", "0"));
}

class GlobalInput : public Interaction {
protected:
    void Listen() {
        const auto input = GlobalInputManager::Instance();
        const auto point = [this](std::string name) {
            return [this, name](Vec2 at) { heard.push_back(fmt::format("{} {} {}", name, at.x, at.y)); };
        };
        const auto key = [this](std::string name) {
            return [this, name](KeyCode code) { heard.push_back(name + " " + KeyName(code)); };
        };
        input->OnMouseLeftDownCallBack.Add(point("down"));
        input->OnMouseLeftHoldDownCallBack.Add(point("hold"));
        input->OnMouseLeftUpCallBack.Add(point("up"));
        input->OnMouseRightDownCallBack.Add(point("right"));
        input->OnMoveVec2CallBack.Add(point("axes"));
        input->OnGetKeyDownCallBack.Add(key("any"));
        input->OnGetKeyboardDownCallBack.Add(key("key"));
        input->OnGetKeyboardUpCallBack.Add(key("keyup"));
    }
};

TEST_F(GlobalInput, TellsOfAFingerAlsoAfterAListenerHasThrown) {
    // Added ahead of the recording listeners, so they hear "down" only if its exception is caught
    // per callback.
    GlobalInputManager::Instance()->OnMouseLeftDownCallBack.Add([](Vec3) { throw std::runtime_error("spilt"); });
    Listen();
    Drag({10, 24}, {20, 24}, 1);
    EXPECT_THAT(Heard(),
                ElementsAre("down 10 1600", "any Mouse0", "hold 10 1600", "any Mouse0", "hold 20 1600", "up 20 1600"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("GlobalInputManager CallCallback() error:spilt")));
}

TEST_F(GlobalInput, RemembersHeldKeysOverAClearAndEndsWithTheGame) {
    Listen();
    Send({.kind = Kind::KeyDown, .key = 'd'});
    // Removes the listeners but not the knowledge that D is down, so the release is still told to
    // those added afterwards. The first three words date from before the clearing, since Heard was
    // not called in between.
    GlobalInputManager::Instance()->ClearAllEvent();
    Frame();
    Listen();
    Send({.kind = Kind::KeyUp, .key = 'd'});
    EXPECT_THAT(Heard(), ElementsAre("axes 1 0", "any D", "key D", "keyup D"));

    LeaveGame();
    Tap(centre);
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(GlobalInput, TellsOfTheOtherMouseButtonsOnTheDesktop) {
    options.platform = PlatformKind::Desktop;
    Restart();
    // Comes after Restart so that the listeners join the instance that is then in use.
    Listen();
    Press({1.5, 24}, 1);
    EXPECT_THAT(Heard(), ElementsAre("right 1.5 1600", "any Mouse1", "any Mouse1"));
    EXPECT_THAT(TakeLog(), Contains("鼠标右键按下:(1.50, 1600.00, 0.00)"));
}

}  // namespace
}  // namespace KavriFramework
