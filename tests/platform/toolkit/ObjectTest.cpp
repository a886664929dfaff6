/*
 * Checks how objects are placed, shown and disposed, how descriptions report mistakes, how taps
 * find their target and how transitions run. The tests build a page from markup, act on it through
 * its methods or a simulated finger, and compare either geometry or the fixture's notes, which
 * keep the order of events. The last part plays transitions, asks where a point will come to rest,
 * and then lets time run to see whether it really arrives there.
 */
#include "ToolkitTest.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/GraphicRaycaster.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiDescription.h"

namespace Kiln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using UiObjects = ToolkitTest;
using UiTaps = ToolkitTest;
using UiTransitions = ToolkitTest;

// Writes its lifecycle calls into one string in the order they arrive, so a whole sequence can be
// compared at once.
struct Witness : Component {
    void OnCreate() override { heard += "create "; }
    void OnEnable() override { heard += "on "; }
    void OnDisable() override { heard += "off "; }

    std::string heard;
};

TEST_F(UiObjects, PinsFollowTheScreenUntilCodeMovesTheObject) {
    Show(R"(<graph name="corner" right="10" bottom="20" size="100"/><graph name="bar" left="10" right="10" height="5"/>
            <graph name="moved" cx="0" size="100"/>)");
    page->MakeFullScreen();
    // Setting x drops the centre pin. If the pin were kept, the resize would put the object at
    // (1000 - 100) / 2 = 450.
    page->GetChild("moved")->SetX(7);
    Screen::Resize(500, 812);

    EXPECT_EQ(page->Size(), Vec2(1000, 1624));
    // In page units the corner is at 1000 - 10 - 100 = 890 and 1624 - 20 - 100 = 1504. The screen
    // shows the page at a scale of 0.5 and stage bounds are in pixels, so all four numbers are
    // halved.
    EXPECT_EQ(page->GetChild("corner")->StageBounds(), (Rect{445, 752, 50, 50}));
    EXPECT_EQ(page->GetChild("bar")->Width(), 980);
    EXPECT_EQ(page->GetChild("moved")->X(), 7);
}

TEST_F(UiObjects, AHuggingComponentFollowsItsTextAtOnce) {
    Show(R"(<component name="bubble" layout="column" hug="both" padding="30 20" cx="0">
              <graph name="back" inset="0"/><text name="words"/></component>)");
    const Ref<UiText> words = page->GetChild<UiText>("bubble.words");
    words->SetText("一二三四五六七八九十");
    // Ten characters take 280 and the two side paddings 60. No frame is run here, so the bubble,
    // its stretched back and its centred x, (750 - 340) / 2 = 205, must already be right after
    // SetText.
    EXPECT_EQ(page->GetChild("bubble.back")->Width(), 280 + 60);
    EXPECT_EQ(page->GetChild("bubble")->X(), 205);

    const float oneLine = words->Height();
    words->SetAutoSize(UiAutoSize::Height);
    // At 28 units a character a width of 150 holds five, so the ten wrap onto two lines.
    words->SetWidth(150);
    EXPECT_NEAR(page->GetChild("bubble")->Height(), 2 * oneLine + 40, 2);
}

TEST_F(UiObjects, TheDisplayMovesApartFromThePositionUntilThatIsSetAgain) {
    const Ref<UiObject> icon =
        Show(R"(<graph name="icon" size="100" origin="0.5" pos="300 200" scale="0.5"/>)")->GetChild("icon");
    // With its origin in the middle, the object's position is its centre. Scaled to 50 units it
    // spans 275 to 325 and 175 to 225, and the display position is the top left corner with y
    // pointing up. Local points count from the origin, so 100 to the right lands at 300 + 100 *
    // 0.5 = 350.
    EXPECT_EQ(icon->DisplayPosition(), Vec3(275, -175, 0));
    EXPECT_EQ(icon->LocalToRoot({100, 0}), Vec2(350, 200));

    icon->SetDisplayPosition({10, -20, 0});
    EXPECT_EQ(icon->Position(), Vec2(300, 200));
    EXPECT_EQ(icon->StageBounds(), (Rect{10, 20, 50, 50}));
    // The x is already 300, yet setting it must bring the display back. A setter that returns
    // early on an equal value would break this.
    icon->SetX(300);
    EXPECT_EQ(icon->RootToLocal({300, 200}), Vec2(0, 0));
}

TEST_F(UiObjects, BehavioursFollowAncestorsGroupsAndControllersInsideTheCall) {
    Show(
        R"(<controller name="c"/><group name="group"><component name="outer" show="c 1"><graph name="leaf"/></component></group>)");
    const Ref<Witness> witness = page->GetChild("outer.leaf")->AddBehaviour<Witness>();
    // Reads the record and empties it, so an expectation sees just the calls made since the
    // previous one.
    const auto heard = [&] { return std::exchange(witness->heard, ""); };
    // The controller does not start on page 1, where outer shows, so the behaviour is created but
    // not yet enabled.
    EXPECT_EQ(heard(), "create ");

    page->GetController("c")->Select(1);
    EXPECT_EQ(heard(), "on ");
    page->GetChild("group")->SetVisible(false);
    page->GetChild("group")->SetVisible(true);
    EXPECT_EQ(heard(), "off on ");
    UiRoot::Get()->AddChild(page);
    EXPECT_EQ(heard(), "") << "moving to the front hides nothing";
    page->RemoveFromParent();
    EXPECT_EQ(heard(), "off ");
    page->Dispose();
    // The Ref turns false once its target is destroyed, which shows that disposing the page took
    // the behaviour along.
    EXPECT_FALSE(witness);
}

TEST_F(UiObjects, TheRootCanBeDisposedFromAClickAndMadeAgain) {
    // Counted before Show, so whatever the page adds to the scene must be gone again after the
    // click.
    const int sceneObjects = Scenes::ObjectCount();
    for (int round = 0; round < 2; ++round) {
        Show(R"(<button name="quit" size="100"/><list name="list" item="cell" y="200" size="200" scroll="vertical"/>)");
        page->GetChild<UiList>("list")->SetVirtual();
        page->GetChild<UiList>("list")->SetItemCount(9);
        page->GetChild("quit")->AddBehaviour<Witness>();
        // The root goes while the click is still being delivered to one of its descendants, so the
        // delivery has to survive losing its target. The second round then shows that Show can
        // build everything anew.
        page->GetChild("quit")->onClick.Add([] { UiRoot::Get()->Dispose(); });
        Tap({50, 50});
        EXPECT_EQ(UiObject::LiveCount(), 0);
        EXPECT_EQ(Scenes::ObjectCount(), sceneObjects);
    }
}

TEST(UiDescriptions, NameThePlaceOfEachMistake) {
    // Pairs of a component's content and a part of the message it must raise. Where the content
    // carries an _at attribute, the expected message names that place.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<blob _at="a:1"/>)", "a:1: <blob>: unknown tag"},
        {R"(<text _at="a:2" radius="3"/>)", "a:2: <text>: unknown attribute \"radius\""},
        {R"(<graph size="1 2 3"/>)", "no value for \"size\""},
        {R"(<graph show="state 1"/>)", "no controller \"state\""},
        {R"(<controller name="c"/><graph><when is="c 1" x="3"/></graph>)", "must state \"x\""},
        {R"(<controller name="c" play="1 gone"/>)", "no transition \"gone\""},
        {R"(<transition name="t"><tween target="a.b" time="1" x="0 > 1"/></transition>)", "no child \"a.b\""},
        {R"(<transition name="t"><tween time="1" visible="false > true"/></transition>)", "cannot be tweened"},
        {R"(<image _at="a:9" src="gone"/>)", "a:9: package \"p\" has no such item \"gone\""},
        {"<graph>", "not XML"},
    };
    for (const auto& [content, problem] : cases) {
        const std::string xml = R"(<package name="p"><component name="c">)" + content + "</component></package>";
        // Parsing and checking share one lambda, so the mistake may surface in either step.
        EXPECT_THAT([&] { UiDescription::CheckReferences({UiDescription::Parse(xml)}); },
                    testing::ThrowsMessage<UiFormatError>(HasSubstr(problem)));
    }
}

TEST_F(UiTaps, BubbleUntilStoppedAndFollowTheFocusOut) {
    Show(R"(<button name="a" size="100"/><button name="b" x="200" size="100"/>)");
    // Held in a variable because both calls of Add must get the same action: added twice, it still
    // runs once per tap.
    const Action clickOnB = Note("b");
    page->onClick.Add(Note("page"));
    page->GetChild("a")->onClick.Add(page, [](UiEvent& event) { event.StopPropagation(); });
    page->GetChild("a")->onFocusOut.Add(Note("left a"));
    page->GetChild("b")->onClick.Add(clickOnB);
    page->GetChild("b")->onClick.Add(clickOnB);

    Tap({50, 50});
    EXPECT_THAT(TakeNotes(), IsEmpty());
    Tap({250, 50});
    EXPECT_THAT(TakeNotes(), ElementsAre("left a", "b", "page"));
    // Starts and ends on b, which spans 200 to 300, but travels 80 units and so must not count as
    // a click.
    Drag({210, 50}, {290, 50});
    EXPECT_THAT(TakeNotes(), IsEmpty());
}

TEST_F(UiTaps, PassThroughHolesAndEmptyAreasButNotThroughTransparentObjects) {
    Show(R"(<button name="below" inset="0"/>
            <component name="cover" size="750 800" mask="hole" maskReversed="true">
              <graph size="750 400" color="#000" alpha="0"/><graph name="hole" pos="100" size="100"/></component>)");
    page->GetChild("below")->onClick.Add(Note("below"));
    page->GetChild("cover")->onClick.Add(Note("cover"));
    Tap({150, 150});
    Tap({400, 150});
    Tap({400, 600});
    page->GetChild("cover")->SetTouchable(false);
    Tap({400, 150});
    // The first tap falls through the hole. The second hits the graph, which takes touches even at
    // alpha 0. The third lands below the graph's 400 units, where the cover is empty, and the last
    // repeats the second with the cover untouchable.
    EXPECT_THAT(notes, ElementsAre("below", "cover", "below", "below"));
}

TEST_F(UiTaps, AreBlockedByACanvasInFrontAndLeaveTheRawPointerAlone) {
    Show(R"(<button name="all" inset="0"/>)")->onClick.Add(Note("toolkit"));
    const Ref<Camera> camera = SceneObject::Create("UICamera")->AddComponent<Camera>();
    camera->SetDepth(10);
    const Ref<Canvas> canvas = SceneObject::Create("Cover")->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->Host().AddComponent<GraphicRaycaster>();
    const Ref<RectTransform> cover = RectTransform::Create("Image", canvas->GetTransform());
    cover->SetSize({200, 200});
    cover->Host().AddComponent<Image>();
    Frame();

    // The 200 by 200 image sits in the middle of the 750 by 1624 screen, under this tap, while
    // 50,50 lies outside it.
    Tap({375, 812});
    EXPECT_THAT(notes, IsEmpty());
    // Press and release are sent separately, because the raw button state has to be read between
    // them.
    Finger(HostInputEvent::Kind::PointerDown, {50, 50});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Finger(HostInputEvent::Kind::PointerUp, {50, 50});
    EXPECT_THAT(notes, ElementsAre("toolkit"));
}

// Selecting page 1 of c plays t. The three values split the tween's second into two halves: x is
// 10 at 0.5, 110 at 1 and 0 at 1.5. The middle label sits exactly on the 110.
constexpr const char* kAnimated = R"(
  <controller name="c" play="1 t"/><graph name="box"/>
  <transition name="t">
    <label name="start"/>
    <tween target="box" at="0.5" time="1" ease="Linear" x="10 > 110 > 0"/>
    <label name="middle" at="1"/>
    <set target="box" at="1.5" visible="false"/>
    <label name="end" at="1.5"/>
  </transition>)";

TEST_F(UiTransitions, AHookCanPauseOnItsExactKeyframe) {
    const Ref<UiTransition> transition = Show(kAnimated)->GetTransition("t");
    const Ref<UiObject> box = page->GetChild("box");
    transition->Play(Note("done"));
    // The label stands at time 0 and the hook is set after Play, yet it must still run.
    transition->SetHook("start", Note("start"));
    transition->SetHook("middle", Note("replaced"));
    transition->SetHook("middle", [=] { transition->SetPaused(true); });
    transition->SetHook("end", Note("end"));
    // Play writes the tween's first value at once, although the tween itself begins at 0.5.
    EXPECT_EQ(box->X(), 10);

    RunFor(3);
    // Three seconds would be enough to finish, so 110 shows that the pause took hold at 1 and that
    // no frame overshot the keyframe.
    EXPECT_EQ(box->X(), 110);
    transition->SetPaused(false);
    RunFor(1);
    EXPECT_EQ(box->X(), 0);
    EXPECT_THAT(notes, ElementsAre("start", "end", "done"));
}

TEST_F(UiTransitions, StoppingJumpingAndDisposingSkipWhatRemains) {
    const Ref<UiTransition> transition = Show(kAnimated)->GetTransition("t");
    const Ref<UiObject> box = page->GetChild("box");
    transition->SetHook("end", Note("end"));

    page->GetController("c")->Select(1);
    // At 60 frames a second this is 0.75 seconds, halfway from 10 to 110, hence the 60 below.
    // Leaving page 1 stops the transition where it stands.
    Frames(45);
    page->GetController("c")->Select(0);
    RunFor(2);
    EXPECT_NEAR(box->X(), 60, 0.1);

    transition->Play(Note("done"));
    // Applies the end state, hidden with x at 0, but runs neither the end hook nor the completion
    // action. The empty notes at the close of the test check that.
    transition->JumpToEnd();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->X(), 0);

    // The page, and the running transition with it, is disposed from inside the transition's own
    // hook, after which neither the later label nor the completion action may run.
    transition->SetHook("middle", [this] { page->Dispose(); });
    transition->Play(Note("done"));
    RunFor(2);
    EXPECT_FALSE(transition);
    EXPECT_THAT(notes, IsEmpty());
}

/// What reading a resting place must leave as it was, of every object.
struct Placed {
    // Compares the floats exactly, so a value that was changed and put back with a rounding error
    // would show.
    bool operator==(const Placed&) const = default;

    Vec2 position, size, offset, scale, displayScale;
    Vec3 display;
    float rotation;
    // Optional, so that a missing pin differs from a pin at 0. The order is start, end, centre,
    // first across and then down.
    std::array<std::optional<float>, 6> pins;
};

// Walks the tree depth first, with a component ahead of its children. Entries carry no names and
// are matched by index, so two readings compare well only if the tree itself stays the same in
// between.
std::vector<Placed> PlacesOf(const UiComponent& component) {
    std::vector<Placed> places;
    for (const Ref<UiObject>& child : component.Children()) {
        const UiPins& across = child->Pins(kUiHorizontal);
        const UiPins& down = child->Pins(kUiVertical);
        places.push_back({child->Position(),
                          child->Size(),
                          child->Offset(),
                          child->Scale(),
                          child->DisplayScale(),
                          child->DisplayPosition(),
                          child->Rotation(),
                          {across.start, across.end, across.centre, down.start, down.end, down.centre}});
        if (const Ref<UiComponent> inner = child.As<UiComponent>())
            std::ranges::copy(PlacesOf(*inner), std::back_inserter(places));
    }
    return places;
}

struct RestingCase {
    struct Play {
        const char* transition;
        // The wait handed to Play. It shifts the transition's whole timeline, and so can change
        // which tween ends last.
        Seconds delay = 0;
    };
    struct Probe {
        const char* path;
        // Counted in the object's own coordinates, whereas rest is in those of the page.
        Vec2 local;
        Vec2 rest;
    };

    const char* name;
    std::string content;
    std::vector<Play> plays;
    // Decides how far the transitions have come when the resting place is read; with 0 the reading
    // follows the plays directly.
    Seconds readAfter;
    std::vector<Probe> probes;
    std::optional<Vec3> panelDisplay{};  ///< Written directly before the plays.
};

void PrintTo(const RestingCase& row, std::ostream* out) {
    *out << row.name;
}

// The slot lies at 100 + 20 = 120 and 1000 + 40 = 1040 on the page, the base of the sums in the
// cases.
const std::string kPanel = R"(
  <component name="panel" size="400 200" x="100" y="1000"><button name="slot" size="80 80" x="20" y="40"/></component>)";

// For a property written more than once, the write that falls last in time decides. In the case
// with the nudge, y reaches 200 at 0.1 + 0.2 = 0.3, but the outer tween ends at 0.6 and leaves
// 500, while x has no rival and stays at 150. In the case with the pin, the right edge rests 20
// from the page's 750, so the panel starts at 750 - 400 - 20 = 330 and the slot at 350.
const RestingCase kRestingCases[] = {
    {"AnEasedInPage",
     kPanel + R"(
      <transition name="rise">
        <tween target="panel" time="0.3" offset="0 60 > 0 20" alpha="0 > 1"/>
        <tween target="panel" at="0.3" time="0.3" offset="0 20 > 0 0"/>
        <tween target="panel.slot" at="0.2" time="0.5" scale="0.5 > 1"/>
      </transition>)",
     {{"rise"}},
     0.1,
     {{"panel.slot", {40, 40}, {120 + 40, 1040 + 40}}}},

    // The slide, started first, ends last, so the panel rests at 300 whatever the order of playing; the glance waits
    // out its delay and still counts. A stretching child follows the new size.
    {"TheTweenThatEndsLastWins",
     R"(
      <component name="panel" size="400 200" right="100" y="1000">
        <button name="slot" size="80 80" x="20" y="40"/><graph name="fill" left="0" right="0" height="10"/>
      </component>
      <transition name="slide"><tween target="panel" at="0.2" time="0.6" x="> 300"/></transition>
      <transition name="glance"><tween target="panel" time="0.3" x="> 50"/></transition>
      <transition name="grow"><tween target="panel" at="0.5" time="0.1" size="> 600 200"/></transition>)",
     {{"slide"}, {"glance", 0.1}, {"grow"}},
     0,
     {{"panel.slot", {0, 0}, {300 + 20, 1000 + 40}}, {"panel.fill", {600, 0}, {300 + 600, 1000}}},
     Vec3(5, -7, 0)},

    // Two tweens that end together: the frames run the one started last last, whatever the order of declaring, and
    // one played again while it plays keeps its place.
    {"OfTweensThatEndTogetherTheOneStartedLastWins",
     kPanel + R"(
      <transition name="home"><tween target="panel" time="0.3" x="> 120"/></transition>
      <transition name="away"><tween target="panel" time="0.3" x="> 320"/></transition>)",
     {{"away"}, {"home"}},
     0.1,
     {{"panel.slot", {0, 0}, {120 + 20, 1000 + 40}}}},
    {"APlayAgainWhileItPlaysKeepsItsPlace",
     kPanel + R"(
      <transition name="home"><tween target="panel" time="0.3" x="> 120"/></transition>
      <transition name="away"><tween target="panel" time="0.3" x="> 320"/></transition>)",
     {{"away"}, {"home"}, {"away"}},
     0,
     {{"panel.slot", {0, 0}, {120 + 20, 1000 + 40}}}},

    {"ASetAfterATween",
     kPanel + R"(
      <transition name="t"><tween target="panel" time="0.3" y="> 500"/><set target="panel" at="0.5" y="300"/></transition>)",
     {{"t"}},
     0.1,
     {{"panel.slot", {0, 0}, {120, 300 + 40}}}},

    {"APlayOfASecondTransition",
     kPanel + R"(
      <transition name="t"><tween target="panel" time="0.3" y="> 500"/><play transition="drop" at="0.4"/></transition>
      <transition name="drop"><tween target="panel" time="0.3" y="> 200"/></transition>)",
     {{"t"}},
     0.1,
     {{"panel.slot", {0, 0}, {120, 200 + 40}}}},

    // What the played transition writes counts where it falls in time, here before the first one's tween ends.
    {"AnEarlyPlayGivesWayToALaterTween",
     kPanel + R"(
      <transition name="t"><tween target="panel" time="0.6" y="> 500"/><play transition="nudge" at="0.1"/></transition>
      <transition name="nudge"><tween target="panel" time="0.2" y="> 200"/><tween target="panel" time="0.2" x="> 150"/></transition>)",
     {{"t"}},
     0,
     {{"panel.slot", {0, 0}, {150 + 20, 500 + 40}}}},

    {"APinSetAfterAMove",
     kPanel + R"(
      <transition name="t"><tween target="panel" time="0.2" x="> 300"/><set target="panel" at="0.3" right="20"/></transition>)",
     {{"t"}},
     0,
     {{"panel.slot", {0, 0}, {750 - 400 - 20 + 20, 1040}}}},

    // The played transition never ends, but the reading does.
    {"APlayedTransitionThatPlaysItself",
     kPanel + R"(
      <transition name="t"><play transition="again" at="0.2"/></transition>
      <transition name="again"><tween target="panel" time="0.3" y="> 500"/><play transition="again" at="0.5"/></transition>)",
     {{"t"}},
     0.1,
     {{"panel.slot", {0, 0}, {120, 540}}}},
};

class RestingPlaces : public ToolkitTest, public testing::WithParamInterface<RestingCase> {};

TEST_P(RestingPlaces, AreReadWhileTransitionsMoveThePageAndChangeNothing) {
    const RestingCase& row = GetParam();
    Show(row.content);
    page->MakeFullScreen();
    // Moves the display apart from the position, a difference that the reading must leave alone
    // too.
    if (row.panelDisplay) page->GetChild("panel")->SetDisplayPosition(*row.panelDisplay);
    for (const RestingCase::Play& play : row.plays) page->GetTransition(play.transition)->Play(nullptr, play.delay);
    RunFor(row.readAfter);

    // Taken after the transitions have begun to move things, since the state to be kept is the one
    // in mid-play and not the one at the start.
    const std::vector<Placed> before = PlacesOf(*page);
    for (const RestingCase::Probe& probe : row.probes) {
        const Ref<UiObject> object = page->GetChild(probe.path);
        const Vec2 now = object->LocalToRoot(probe.local);
        EXPECT_EQ(object->LocalToRootAtRest(probe.local), probe.rest) << probe.path;
        EXPECT_EQ(object->LocalToRoot(probe.local), now) << probe.path;
    }
    EXPECT_TRUE(PlacesOf(*page) == before) << "the screen is left as it was";

    // Two seconds outlast the tweens that decide the probed places, so the prediction is now held
    // against where the frames really put the objects.
    RunFor(2);
    for (const RestingCase::Probe& probe : row.probes)
        EXPECT_EQ(page->GetChild(probe.path)->LocalToRoot(probe.local), probe.rest) << probe.path << " where it rests";
}

// The rows' names become parts of the test names, so a new row needs a unique one made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, RestingPlaces, testing::ValuesIn(kRestingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTransitions, ALoopHasNoRestAndCountsAsItStands) {
    Show(kPanel + R"(
      <transition name="sway" loop="true"><tween target="panel" time="1" offset="0 0 > 30 0 > 0 0"/></transition>)");
    const Ref<UiObject> slot = page->GetChild("panel.slot");
    page->GetTransition("sway")->Play();
    // A quarter of the way through, the offset is on its way from 0 to 30, so the slot is to the
    // right of its 120. As the loop never ends, the resting place is simply the present one.
    RunFor(0.25);
    EXPECT_GT(slot->LocalToRoot().x, 120);
    EXPECT_EQ(slot->LocalToRootAtRest(), slot->LocalToRoot());
}

TEST_F(UiTransitions, AClipPlayedOnceRestsAndSaysSo) {
    const Ref<UiMovieClip> clip =
        Show(R"(<clip name="c" frames="red blue flag" fps="10"/>)")->GetChild<UiMovieClip>("c");
    clip->onPlayEnd.Add(Note("end"));
    clip->PlayOnce();
    RunFor(0.25);
    // At ten frames a second, 0.25 falls into the third frame, index 2. The clip is over at 0.3,
    // returns to frame 0 and reports its end once, however long it then stands.
    EXPECT_EQ(clip->Frame(), 2);
    RunFor(1);
    EXPECT_EQ(clip->Frame(), 0);
    EXPECT_THAT(notes, ElementsAre("end"));
}

}  // namespace
}  // namespace Kiln
