/*
 * Renders whole pages and judges them by their pixels. The first test builds one page from many
 * kinds of widget, adds in code what the markup leaves open, and takes one screenshot before the
 * images are delivered and one after a tap has switched the page's controller. Points of the
 * second shot are then compared with expected colours. The second test resizes the screen and
 * counts red pixels on both sides of a clipping edge.
 */
#include "ToolkitTest.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

using Testing::IsColor;

// The positions here and the points probed in the test belong together, so moving a widget means
// moving its points. For example, the component at 140,780 measures 260 by 200 and centres its
// hole with cx and cy, at 140 + 130 = 270 and 780 + 100 = 880, where the test expects the
// background.
constexpr const char* kGallery = R"(
  <controller name="mode"/>
  <graph inset="0" color="#404040"/>
  <graph name="card" pos="40 40" size="200 120" radius="40" color="#0f0" stroke="#fff" strokeWidth="8" shadow="#000"/>
  <graph pos="280 40" size="200 120" color="#000" color2="#fff" gradient="horizontal"/>
  <graph pos="540 40" size="120" radius="200" color="#ff0" color2="#f00" gradient="radial"/>

  <image name="flag" src="flag" pos="40 200" size="200 100"/>
  <image src="flag" pos="280 200" size="200 100" scale="-1 1"/>
  <image src="red" pos="520 200" size="200 100" fill="0.5"/>
  <loader name="loader" pos="40 340" size="200 100"/>
  <image src="red" pos="280 340" size="100" radius="50" greyed="true"/>
  <clip name="clip" frames="red blue" fps="2" pos="420 340" size="100"/>
  <graph name="effect" pos="620 390" size="100" origin="0.5"/>

  <text name="rich" pos="40 480" fontSize="40" markup="true" text="Tags [color=#ff0000]紅色[/color] 歌词"/>
  <text name="plain" pos="40 540" fontSize="40" text="[color=#ff0000]nickname[/color]"/>

  <button name="button" pos="40 640" size="300 100">
    <graph inset="0" radius="50" color="#f80"><when is="mode 1" color="#08f"/></graph>
    <text name="title" inset="8" text="Switch" fontSize="40"/>
  </button>
  <progress name="progress" pos="380 660" size="320 60" max="10" value="5">
    <graph inset="0" color="#000"/><graph name="bar" size="320 60" color="#0f0"/><text name="title" inset="0"/>
  </progress>
  <group show="mode 1"><graph pos="40 780" size="60" color="#f0f"/></group>

  <component pos="140 780" size="260 200" mask="hole" maskReversed="true">
    <graph inset="0" color="#fff"/><graph name="hole" cx="0" cy="0" size="120" radius="60"/>
  </component>
  <component pos="440 780" size="260 200" mask="lens">
    <graph inset="0" color="#fff"/><graph name="lens" cx="0" cy="0" size="120" radius="60"/>
  </component>
  <list name="grid" item="cell" layout="grid" scroll="vertical" pos="40 1040" size="670 350" gap="20"/>
  <list name="row" item="cell" layout="row" pos="40 1440" size="670 100"/>)";

TEST_F(ToolkitTest, TheGalleryDrawsEveryWidgetAndAnswersTheFinger) {
    Show(kGallery);
    page->GetChild<UiLoader>("loader")->SetUrl("ui://abcdefghr1");
    page->GetChild("button")->onClick.Add([this] { page->GetController("mode")->Select(1); });
    for (const auto& [name, count] : {std::pair{"grid", 40}, {"row", 2}}) {
        const Ref<UiList> list = page->GetChild<UiList>(name);
        list->itemRenderer = [](int index, Ref<UiComponent> item) {
            item.As<UiButton>()->SetTitle("Item " + std::to_string(index));
        };
        // The count comes after the renderer, because setting it is what has the items filled.
        list->SetItemCount(count);
    }
    const Ref<ParticleSystem> sparks = SceneObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->colors = {{0, 1, 1, 1}};
    sparks->startSize = Vec2(40);
    // Outlasts the test's running time, so the particle is still there for the final screenshot.
    sparks->lifetime = Vec2(10);
    page->GetChild<UiGraph>("effect")->Wrap(sparks->GetSceneObject());
    sparks->Play();

    // Has to come before DeliverSheet: the flag covers this point later, and until then the
    // background must show.
    EXPECT_THAT(Shot("toolkit-gallery-loading").At(60, 250), IsColor("#404040")) << "before the texture has arrived";
    DeliverSheet();
    Tap(page->GetChild("button"));
    // At two frames a second the clip is red until 0.5 and blue until 1.0, so 0.6 lands in the
    // blue frame expected at 470,390.
    RunFor(0.6);

    const Testing::Screenshot shot = Shot("toolkit-gallery");
    // Several points come in pairs around a limit. The image filled to 0.5 starts at 520 and stops
    // at 620, so 600 is red and 640 background. The progress at 5 of 10 covers 160 of its 320
    // units, from 380 to 540, so 400 is green and 680 black.
    const std::pair<Vec2, const char*> expected[] = {
        {{140, 100}, "#0f0"},    {{140, 43}, "#fff"},  {{380, 100}, "#808080"}, {{600, 100}, "#ff0"},
        {{60, 250}, "#f00"},     {{220, 250}, "#00f"}, {{300, 250}, "#00f"},    {{600, 250}, "#f00"},
        {{640, 250}, "#404040"}, {{140, 390}, "#f00"}, {{60, 390}, "#404040"},  {{284, 344}, "#404040"},
        {{470, 390}, "#00f"},    {{620, 390}, "#0ff"}, {{70, 690}, "#08f"},     {{400, 690}, "#0f0"},
        {{680, 690}, "#000"},    {{70, 810}, "#f0f"},  {{160, 800}, "#fff"},    {{270, 880}, "#404040"},
        {{460, 800}, "#404040"}, {{570, 880}, "#fff"}, {{100, 1360}, "#fff"},   {{100, 1420}, "#404040"},
    };
    for (const auto& [point, color] : expected)
        EXPECT_THAT(shot.At(point), IsColor(color)) << point.x << "," << point.y;
    EXPECT_EQ(shot.At(330, 390).r, shot.At(330, 390).b) << "greyed";
    EXPECT_GT(shot.Count("#f00", page->GetChild("rich")->StageBounds()), 100);
    EXPECT_EQ(shot.Count("#f00", page->GetChild("plain")->StageBounds()), 0);

    std::vector<std::string> texts;
    for (const VisibleObject& object : Inspector::VisibleObjects()) texts.push_back(object.path + "=" + object.text);
    // Cells are 200 by 100, so three fit across with gaps of 20 (640 of 670) and rows start 120
    // apart. A height of 350 reaches rows 0 to 2, items 0 to 8; item 9 would start at 360.
    EXPECT_THAT(texts, testing::IsSupersetOf({"Stage/page/progress/title=5/10", "Stage/page/grid/cell/title=Item 8"}));
    EXPECT_THAT(texts, testing::Not(testing::Contains("Stage/page/grid/cell/title=Item 9"))) << "scrolled out of view";
}

/// A window shows the module at its own scale, and a clip must cut there too: at the marquee's edge, 176 units in.
TEST_F(ToolkitTest, AClipCutsAtItsEdgeAtEveryScaleOfTheScreen) {
    // The clipping component begins at 100 + 76 = 176. Its graph starts 200 units to the left of
    // that and its text 40, so both would paint red beyond the edge if nothing cut them.
    Show(R"(<graph inset="0" color="#404040"/>
      <component size="400 48" x="100" y="200">
        <component size="300 48" x="76" y="0" clip="true">
          <graph pos="-200 0" size="260 20" color="#f00"/>
          <text x="-40" y="22" fontSize="24" color="#f00" text="MMMMMMMMMMMMMMMM"/>
        </component>
      </component>)");
    // At 425 the scale is about 0.567 and the edge falls near pixel 99.7, between two whole
    // pixels.
    for (const int width : {750, 425, 375, 1125}) {
        SCOPED_TRACE(width);
        const float scale = static_cast<float>(width) / 750;
        Screen::Resize(width, width * 1624 / 750);
        Frame();
        const Testing::Screenshot shot = Shot("toolkit-clip");
        // Takes its limits in page units but walks pixels. The threshold 0x50 is just above the
        // background's 0x40, so faintly blended red counts too.
        const auto redIn = [&](float from, float to) {
            int red = 0;
            for (float y = 200 * scale; y < 248 * scale; ++y) {
                for (float x = from * scale; x < to * scale; ++x) red += shot.At(x, y).r > 0x50;
            }
            return red;
        };
        EXPECT_EQ(redIn(80, 175), 0) << "left of the edge";
        EXPECT_GT(redIn(177, 300), 100) << "inside";
    }
}

}  // namespace
}  // namespace Kiln
