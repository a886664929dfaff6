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
    page->GetChild("moved")->SetX(7);
    Screen::Resize(500, 812);

    EXPECT_EQ(page->Size(), Vec2(1000, 1624));
    EXPECT_EQ(page->GetChild("corner")->StageBounds(), (Rect{445, 752, 50, 50}));
    EXPECT_EQ(page->GetChild("bar")->Width(), 980);
    EXPECT_EQ(page->GetChild("moved")->X(), 7);
}

TEST_F(UiObjects, AHuggingComponentFollowsItsTextAtOnce) {
    Show(R"(<component name="bubble" layout="column" hug="both" padding="30 20" cx="0">
              <graph name="back" inset="0"/><text name="words"/></component>)");
    const Ref<UiText> words = page->GetChild<UiText>("bubble.words");
    words->SetText("一二三四五六七八九十");
    EXPECT_EQ(page->GetChild("bubble.back")->Width(), 280 + 60);
    EXPECT_EQ(page->GetChild("bubble")->X(), 205);

    const float oneLine = words->Height();
    words->SetAutoSize(UiAutoSize::Height);
    words->SetWidth(150);
    EXPECT_NEAR(page->GetChild("bubble")->Height(), 2 * oneLine + 40, 2);
}

TEST_F(UiObjects, TheDisplayMovesApartFromThePositionUntilThatIsSetAgain) {
    const Ref<UiObject> icon =
        Show(R"(<graph name="icon" size="100" origin="0.5" pos="300 200" scale="0.5"/>)")->GetChild("icon");
    EXPECT_EQ(icon->DisplayPosition(), Vec3(275, -175, 0));
    EXPECT_EQ(icon->LocalToRoot({100, 0}), Vec2(350, 200));

    icon->SetDisplayPosition({10, -20, 0});
    EXPECT_EQ(icon->Position(), Vec2(300, 200));
    EXPECT_EQ(icon->StageBounds(), (Rect{10, 20, 50, 50}));
    icon->SetX(300);
    EXPECT_EQ(icon->RootToLocal({300, 200}), Vec2(0, 0));
}

TEST_F(UiObjects, BehavioursFollowAncestorsGroupsAndControllersInsideTheCall) {
    Show(
        R"(<controller name="c"/><group name="group"><component name="outer" show="c 1"><graph name="leaf"/></component></group>)");
    const Ref<Witness> witness = page->GetChild("outer.leaf")->AddBehaviour<Witness>();
    const auto heard = [&] { return std::exchange(witness->heard, ""); };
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
    EXPECT_FALSE(witness);
}

TEST_F(UiObjects, TheRootCanBeDisposedFromAClickAndMadeAgain) {
    const int sceneObjects = Scenes::ObjectCount();
    for (int round = 0; round < 2; ++round) {
        Show(R"(<button name="quit" size="100"/><list name="list" item="cell" y="200" size="200" scroll="vertical"/>)");
        page->GetChild<UiList>("list")->SetVirtual();
        page->GetChild<UiList>("list")->SetItemCount(9);
        page->GetChild("quit")->AddBehaviour<Witness>();
        page->GetChild("quit")->onClick.Add([] { UiRoot::Get()->Dispose(); });
        Tap({50, 50});
        EXPECT_EQ(UiObject::LiveCount(), 0);
        EXPECT_EQ(Scenes::ObjectCount(), sceneObjects);
    }
}

TEST(UiDescriptions, NameThePlaceOfEachMistake) {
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
        EXPECT_THAT([&] { UiDescription::CheckReferences({UiDescription::Parse(xml)}); },
                    testing::ThrowsMessage<UiFormatError>(HasSubstr(problem)));
    }
}

TEST_F(UiTaps, BubbleUntilStoppedAndFollowTheFocusOut) {
    Show(R"(<button name="a" size="100"/><button name="b" x="200" size="100"/>)");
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

    Tap({375, 812});
    EXPECT_THAT(notes, IsEmpty());
    Finger(HostInputEvent::Kind::PointerDown, {50, 50});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Finger(HostInputEvent::Kind::PointerUp, {50, 50});
    EXPECT_THAT(notes, ElementsAre("toolkit"));
}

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
    transition->SetHook("start", Note("start"));
    transition->SetHook("middle", Note("replaced"));
    transition->SetHook("middle", [=] { transition->SetPaused(true); });
    transition->SetHook("end", Note("end"));
    EXPECT_EQ(box->X(), 10);

    RunFor(3);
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
    Frames(45);
    page->GetController("c")->Select(0);
    RunFor(2);
    EXPECT_NEAR(box->X(), 60, 0.1);

    transition->Play(Note("done"));
    transition->JumpToEnd();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->X(), 0);

    transition->SetHook("middle", [this] { page->Dispose(); });
    transition->Play(Note("done"));
    RunFor(2);
    EXPECT_FALSE(transition);
    EXPECT_THAT(notes, IsEmpty());
}

TEST_F(UiTransitions, APointCanBeReadWhereItWillRestWhileItsPageEasesIn) {
    Show(R"(
      <component name="panel" size="400 200" x="100" y="1000"><button name="slot" size="80 80" x="20" y="40"/></component>
      <transition name="rise">
        <tween target="panel" time="0.3" offset="0 60 > 0 20" alpha="0 > 1"/>
        <tween target="panel" at="0.3" time="0.3" offset="0 20 > 0 0"/>
        <tween target="panel.slot" at="0.2" time="0.5" scale="0.5 > 1"/>
      </transition>
      <transition name="sway" loop="true"><tween target="panel" time="1" offset="0 0 > 30 0 > 0 0"/></transition>)");
    const Ref<UiObject> panel = page->GetChild("panel");
    const Ref<UiObject> slot = page->GetChild("panel.slot");
    const Vec2 rest{120 + 40, 1040 + 40};

    page->GetTransition("rise")->Play();
    RunFor(0.1);
    const Vec2 offset = panel->Offset();
    const Vec2 now = slot->LocalToRoot(slot->Size() / 2.0f);
    EXPECT_GT(now.y, rest.y + 20);
    EXPECT_EQ(slot->LocalToRootAtRest(slot->Size() / 2.0f), rest);
    EXPECT_EQ(panel->Offset(), offset) << "the screen is left as it was";
    EXPECT_EQ(slot->LocalToRoot(slot->Size() / 2.0f), now);

    RunFor(1);
    EXPECT_EQ(slot->LocalToRoot(slot->Size() / 2.0f), rest);

    // A loop has no end to rest at, so it counts as it stands.
    page->GetTransition("sway")->Play();
    RunFor(0.25);
    EXPECT_GT(slot->LocalToRoot(slot->Size() / 2.0f).x, rest.x);
    EXPECT_EQ(slot->LocalToRootAtRest(slot->Size() / 2.0f), slot->LocalToRoot(slot->Size() / 2.0f));
}

TEST_F(UiTransitions, ReadingWhereAPointWillRestChangesNothingAndTheTweenThatEndsLastCounts) {
    Show(R"(
      <component name="panel" size="400 200" right="100" y="1000">
        <button name="slot" size="80 80" x="20" y="40"/><graph name="fill" left="0" right="0" height="10"/>
      </component>
      <transition name="slide"><tween target="panel" at="0.2" time="0.6" x="> 300"/></transition>
      <transition name="glance"><tween target="panel" time="0.3" x="> 50"/></transition>
      <transition name="grow"><tween target="panel" at="0.5" time="0.1" size="> 600 200"/></transition>)");
    page->MakeFullScreen();
    const Ref<UiObject> panel = page->GetChild("panel");
    const Ref<UiObject> slot = page->GetChild("panel.slot");
    const Ref<UiObject> fill = page->GetChild("panel.fill");
    panel->SetDisplayPosition({5, -7, 0});

    // The slide, started first, ends last, so the panel rests at 300 whatever the order of playing.
    page->GetTransition("slide")->Play();
    page->GetTransition("glance")->Play(nullptr, 0.1);
    page->GetTransition("grow")->Play();
    EXPECT_EQ(slot->LocalToRootAtRest(), Vec2(300 + 20, 1000 + 40));
    EXPECT_EQ(fill->LocalToRootAtRest({600, 0}), Vec2(300 + 600, 1000)) << "a stretching child follows the size";
    EXPECT_EQ(panel->Pins(kUiHorizontal).end, 100.0f) << "the pin waiting out the delay is kept";
    EXPECT_EQ(panel->DisplayPosition(), Vec3(5, -7, 0)) << "a display position written directly is kept";
    EXPECT_EQ(panel->Size(), Vec2(400, 200));
    EXPECT_EQ(fill->Width(), 400);

    RunFor(1);
    EXPECT_EQ(slot->LocalToRoot(), Vec2(300 + 20, 1000 + 40));
    EXPECT_EQ(fill->LocalToRoot({600, 0}), Vec2(300 + 600, 1000));
}

TEST_F(UiTransitions, AClipPlayedOnceRestsAndSaysSo) {
    const Ref<UiMovieClip> clip =
        Show(R"(<clip name="c" frames="red blue flag" fps="10"/>)")->GetChild<UiMovieClip>("c");
    clip->onPlayEnd.Add(Note("end"));
    clip->PlayOnce();
    RunFor(0.25);
    EXPECT_EQ(clip->Frame(), 2);
    RunFor(1);
    EXPECT_EQ(clip->Frame(), 0);
    EXPECT_THAT(notes, ElementsAre("end"));
}

}  // namespace
}  // namespace Kiln
