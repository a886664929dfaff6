/*
 * Loads the WidgetGallery demo scene for each test and works its widgets with simulated touches,
 * keys and wheel turns, then checks pixels, values and callbacks. Points are mostly given as
 * fractions of an object's rectangle, so the tests depend on the scene's object names and
 * proportions. Input is followed by checks in the same test, and where a widget animates or
 * coasts, time has to run in between.
 */
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Dropdown.h"
#include "platform/engine/canvas/InputField.h"
#include "platform/engine/canvas/ScrollRect.h"
#include "platform/engine/canvas/Toggle.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/text/Fonts.h"
#include "support/WithCanvas.h"
#include "support/graphics/Screenshot.h"
#include "support/graphics/SystemFonts.h"

namespace Kiln::Testing {
namespace {

using testing::ElementsAre;

constexpr const char* kInk = "#101c33";
constexpr const char* kEmber = "#ff7a45";
constexpr const char* kMint = "#3ddc97";

class WidgetGallery : public WithCanvas<EngineTest> {
protected:
    // Set during construction so that the folder is known before OnStart loads the scene from it.
    WidgetGallery() { options.builtInFolder = BuildFolder() / "demos" / "builtin"; }

    void OnStart() override {
        EngineTest::OnStart();
        UseGraphics();
        Resources::LoadScene("WidgetGallery");
        Frames(2);
    }

    /// A point of the object's rectangle, in fractions from its top left.
    static Vec2 PointOf(const std::string& path, Vec2 fractions) {
        const Rect rect = RectOf(path);
        return rect.Min() + rect.Size() * fractions;
    }

    // Buttons share one counter, so a test that counts several of them sees only their sum.
    void CountClicksOn(const std::string& path) {
        The<Button>(path)->onClick.Add([this] { ++clicks; });
    }
    void Type(std::string text) { Send({.kind = Kind::Text, .text = std::move(text)}); }
    void Hit(KeyCode key) { HitKey(static_cast<int>(key)); }

    int clicks = 0;
};

TEST_F(WidgetGallery, DrawsEveryKindOfGraphic) {
    // Has to precede the screenshot, which is taken as soon as the object is constructed.
    Fonts::SetFallbacks({Font::FromBytes("Emoji", SystemEmojiFont())});
    const Screenshot shot;
    shot.Save("WidgetGallery");
    // Faded is an even mix of kEmber and kInk: red is (255 + 16) / 2, about 136, or 88 in hex. The
    // Viewport probe lies below its rectangle, where no row may be drawn.
    const std::tuple<const char*, Vec2, const char*> probes[] = {
        {"Play", {0.005, 0.02}, kInk},    {"Play", {0.04, 0.15}, kEmber}, {"Raw", {0.05, 0.05}, "#6a5acd"},
        {"Raw", {0.5, 0.95}, "#1f7a6d"},  {"Masked", {0.05, 0.05}, kInk}, {"Masked", {0.5, 0.1}, "#6a5acd"},
        {"Clock", {0.7, 0.3}, kMint},     {"Clock", {0.3, 0.7}, kMint},   {"Clock", {0.3, 0.3}, kInk},
        {"Level", {0.5, 0.45}, kEmber},   {"Level", {0.5, 0.35}, kInk},   {"Faded", {0.5, 0.1}, "#884b3c"},
        {"Reversed", {0.5, 0.1}, kEmber}, {"Viewport", {0.2, 1.1}, kInk}};
    for (const auto& [path, at, color] : probes) {
        EXPECT_THAT(shot.At(PointOf(path, at)), IsColor(color)) << path;
    }
    EXPECT_GT(shot.Count(kMint, RectOf("Languages")), 50);
    EXPECT_THAT(Visible("Languages")->text, testing::EndsWith("in colour and bold 🔥🎉"));
}

TEST_F(WidgetGallery, AButtonDipsWhilePressedAndClicksOnlyWhenInteractable) {
    CountClicksOn("Play");
    CountClicksOn("Locked");
    const Vec2 edge = PointOf("Play", {0.01, 0.5});
    Press(edge);
    RunFor(0.2);
    // The pressed button shrinks away from this point near its left edge, so the background shows.
    EXPECT_THAT(Screenshot().At(edge), IsColor(kInk));
    Lift(edge);
    RunFor(0.2);
    EXPECT_THAT(Screenshot().At(edge), IsColor(kEmber));

    TapOn("Locked");
    // The one click is Play's, which counts although the finger lifted where the shrunken button
    // no longer reached.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetGallery, TheToggleAndTheSliderFollowTheFinger) {
    EXPECT_FALSE(Visible("Checkmark"));
    TapOn("Sound/Label");
    EXPECT_TRUE(The<Toggle>("Sound")->IsOn());
    EXPECT_TRUE(Visible("Checkmark"));

    // The finger ends far below the slider, yet only its horizontal position sets the value.
    Drag(CentreOf("Volume/Handle"), PointOf("Volume", {0.75, 3}));
    EXPECT_NEAR(The<Slider>("Volume")->Value(), 0.75, 0.001);
    EXPECT_NEAR(RectOf("Fill").width, 450, 0.5);
    Drag(CentreOf("Volume/Handle"), {0, 0});
    // Far beyond the left end, the value stops at exactly 0.
    EXPECT_EQ(The<Slider>("Volume")->Value(), 0);
}

TEST_F(WidgetGallery, TheDropdownChoosesAndATapBesideItOnlyClosesIt) {
    std::vector<int> chosen;
    The<Dropdown>("Language")->onValueChanged.Add([&](int index) { chosen.push_back(index); });
    CountClicksOn("Play");

    TapOn("Language");
    Screenshot().Save("WidgetGalleryDropdown");
    TapOn("Item2");
    EXPECT_EQ(Visible("Language/Label")->text, "繁體中文");
    TapOn("Language");
    TapOn("Play");
    EXPECT_FALSE(Visible("DropdownList"));
    EXPECT_THAT(chosen, ElementsAre(2));
    // The tap that closes the list is used up by it: Play gets no click and no second choice is
    // reported.
    EXPECT_EQ(clicks, 0);

    TapOn("Language");
    // Destroyed with its list open; whatever caught taps beside the list must go too, or Play
    // stays out of reach.
    DestroyNow(Scenes::Find("Language"));
    TapOn("Play");
    EXPECT_EQ(clicks, 1) << "the list outlived its dropdown";
}

TEST_F(WidgetGallery, TheInputFieldEditsWholeCharactersWhileItHasTheKeyboard) {
    const auto field = The<InputField>("Nickname");
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& text) { ended.push_back(text); });
    Type("unheard");
    TapOn("Nickname");
    Type("<b>窑火\n");
    Hit(KeyCode::LeftArrow);
    Hit(KeyCode::Backspace);
    Type("x");
    // The tag shows as plain text and the line break is dropped. The caret stood before the last
    // character, so Backspace removed the whole one to its left, several bytes in UTF-8, and x
    // took its place.
    EXPECT_EQ(Visible("Nickname/Text")->text, "<b>x火");
    EXPECT_FALSE(Visible("Placeholder"));

    Type(std::string(80, 'w') + "end");
    // The text is now wider than the field, so only a stretch around the caret is shown and the
    // beginning is cut off.
    EXPECT_THAT(Visible("Nickname/Text")->text, testing::AllOf(testing::StartsWith("w"), testing::HasSubstr("end")));
    EXPECT_TRUE(RectOf("Nickname").Contains(CentreOf("Caret")));

    TapOn("Title");
    Type("unheard");
    // One entry proves that the line break did not end the edit and that typing after the tap
    // elsewhere went unheard.
    EXPECT_THAT(ended, ElementsAre("<b>x" + std::string(80, 'w') + "end火"));
    EXPECT_EQ(field->GetText(), ended.front());
}

TEST_F(WidgetGallery, TheListScrollsFromARowCoastsAndSpringsBackInsideItsLimits) {
    const auto list = The<ScrollRect>("List");
    CountClicksOn("Row3");
    CountClicksOn("Row5");
    Tap(PointOf("Viewport", {0.5, 1.1}));
    Drag(CentreOf("Row3"), CentreOf("Row3") - Vec2(0, 100));
    // Neither the tap below the viewport nor the drag that began on Row3 may count as a click.
    EXPECT_EQ(clicks, 0);

    const float released = list->content->AnchoredPosition().y;
    EXPECT_NEAR(released, 90, 15);
    RunFor(0.5);
    EXPECT_GT(list->content->AnchoredPosition().y, released + 50);

    Drag(CentreOf("List"), CentreOf("List") + Vec2(0, 900), 40);
    // Negative means pulled past the top; the list gives way there, but only within bounds, until
    // it is released.
    EXPECT_THAT(list->content->AnchoredPosition().y, testing::AllOf(testing::Lt(-50), testing::Gt(-400)));
    RunFor(2);
    EXPECT_THAT(list->content->AnchoredPosition(), IsAt(0, 0));
}

TEST_F(WidgetGallery, TheWheelAndTheScrollbarMoveTheList) {
    MoveTo(CentreOf("List"));
    // The event carries no position, so the pointer must already be over the list. Two notches
    // move it 120, or 60 each.
    Send({.kind = Kind::Wheel, .wheel = {0, -2}});
    EXPECT_THAT(The<ScrollRect>("List")->content->AnchoredPosition(), IsAt(0, 120));
    EXPECT_GT(RectOf("Bar/Handle").y, RectOf("Bar").y + 30);

    Drag(CentreOf("Bar/Handle"), PointOf("Bar", {0.5, 1.2}));
    // The handle stops at the end of its bar even though the finger goes further, leaving the last
    // row flush with the list's bottom.
    EXPECT_NEAR(RectOf("Row12").Max().y, RectOf("List").Max().y, 0.1);
    EXPECT_FALSE(Visible("Row1"));
}

}  // namespace
}  // namespace Kiln::Testing
