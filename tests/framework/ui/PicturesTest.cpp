/*
 * Checks pictures by their pixels: rounded and round images, gradients, letter spacing, screen
 * captures and a stamped logo. The fixture turns graphics on after the framework's start, and the
 * tests then show a layout and read colours from a `Screenshot`. Offsets into a screenshot count
 * downwards from the top. Capture callbacks store their textures in `captures`, whose size also
 * tells whether a callback has run yet.
 */
#include "framework/FrameworkTest.h"
#include "framework/ui/CircleImage.h"
#include "framework/ui/ScreenShotTool.h"
#include "framework/ui/TextSpacing.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/canvas/Button.h"
#include "support/WithCanvas.h"
#include "support/graphics/Screenshot.h"

namespace KavriFramework {
namespace {

using Testing::IsAt;
using Testing::IsColor;
using Testing::Screenshot;

class Pictures : public Testing::WithCanvas<FrameworkTest> {
protected:
    void OnStart() override {
        FrameworkTest::OnStart();
        Testing::UseGraphics();
    }

    /// Green with a red top-left corner, seen through the UI camera.
    void ShowMarkedScreen() {
        const auto canvas = ShowOnCanvas("<Image color='#0f0'/><Image name='Mark' anchor='top-left' color='#f00'/>")
                                ->GetComponent<Canvas>();
        // `CaptureCamera` sees what its camera draws, so the canvas has to go through the UI
        // camera instead of straight onto the screen.
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(UIManager::Instance()->UiRootCamera());
    }

    ScreenShotTool::Callback Keep() {
        return [this](const Ref<Texture>& texture) { captures.push_back(texture); };
    }

    std::vector<Ref<Texture>> captures;
};

TEST_F(Pictures, ATapInACutCornerReachesWhatIsBehind) {
    ShowOnCanvas(R"(
        <Image name='Behind' anchor='stretch' color='#00f'><Button/></Image>
        <RoundConorRawImage name='Card' size='400 200' m_Corner4='80 0 80 0' m_BorderWidth='6' m_BorderColor='#f00'>
          <Button pressedScale='1' pressedTint='#fff'/>
        </RoundConorRawImage>)");
    std::string tapped;
    for (const char* name : {"Behind", "Card"}) The<Button>(name)->onClick.Add([&tapped, name] { tapped = name; });
    // The layout says 200, so the probes at y 288 and 265 exist only if the drawn shape and the
    // tap area both follow the new height.
    The<RectTransform>("Card")->SetHeight(300);
    const Screenshot shot;
    const Rect card = RectOf("Card");
    // With a radius of 80, the corner near {12, 288} has its centre at {80, 220}. That probe is 68
    // away on both axes, about 96 in all, and so outside. {35, 265} is about 64 away, inside even
    // the 6 wide border, which starts at 74. {200, 3} lies on the straight border.
    const std::tuple<Vec2, const char*, const char*> probes[] = {
        {{12, 288}, "Behind", "#00f"}, {{388, 12}, "Behind", "#00f"}, {{12, 12}, "Card", "#fff"},
        {{388, 288}, "Card", "#fff"},  {{35, 265}, "Card", "#fff"},   {{200, 3}, "Card", "#f00"}};
    for (const auto& [offset, name, color] : probes) {
        Tap(card.Min() + offset);
        EXPECT_EQ(tapped, name) << offset.x << ", " << offset.y;
        EXPECT_THAT(shot.At(card.Min() + offset), IsColor(color)) << offset.x << ", " << offset.y;
    }
}

TEST_F(Pictures, EffectsRecolourRoundAndRespace) {
    ShowOnCanvas(R"(
        <Image color='#202020'/><VerticalLayoutGroup spacing='20'/>
        <Image name='Upward' size='400 200' color='#0f0'><GradientEffect topColor='#f00' bottomColor='#00f'/></Image>
        <Image name='Across' size='400 100'><GradientEffect IsVertical='false'/></Image>
        <CircleImage name='Disc' size='200 200' color='#ff0'/>
        <CircleRawImage name='Photo' size='200 200' _segments='6'/>
        <Text name='Spaced' size='600 200' fontSize='48' align='Left' text='HHH&#10;HH'>
          <TextSpacing spacing_x='20' spacing_y='5'/><GradientEffect topColor='#fc0' bottomColor='#f40'/>
        </Text>)");
    Bitmap photo(8, 8, {0x6a, 0x5a, 0xcd, 0xff});
    // Fills rows 4 to 7, the lower half, so the probe 80 below the centre also shows that the
    // photo is upright. A hexagon of radius 100 reaches at least 86 in any direction, so that
    // probe is inside it.
    for (int pixel = 0; pixel < 32; ++pixel) photo.At(pixel % 8, 4 + pixel / 8) = {0x1f, 0x7a, 0x6d, 0xff};
    The<RawImage>("Photo")->SetTexture(New<Texture>(std::move(photo)));
    const Screenshot shot;
    shot.Save("Effects");
    // 50 above the centre of a 200 high image is three quarters of the way to the top: 0.75 of red
    // is bf and 0.25 of blue is 40. No green remains, so the gradient replaces the image's colour
    // instead of tinting it.
    EXPECT_THAT(shot.At(CentreOf("Upward") - Vec2(0, 50)), IsColor("#bf0040"));
    EXPECT_THAT(shot.At(CentreOf("Across") - Vec2(100, 0)), IsColor("#bfbfbf"));
    // A perfect circle of radius 100 would cover about 31416, which is 305 more and beyond the
    // tolerance.
    EXPECT_NEAR(shot.Count("#ff0", RectOf("Disc")), 31111, 200);
    EXPECT_THAT(shot.At(CentreOf("Photo") + Vec2(0, 80)), IsColor("#1f7a6d"));

    const VertexList spaced = The<Graphic>("Spaced")->Mesh();
    The<TextSpacing>("Spaced")->SetEnabled(false);
    const VertexList plain = The<Graphic>("Spaced")->Mesh();
    // Five letters of six vertices; the line break has none.
    ASSERT_EQ(spaced.size(), 30u);
    // One shift per letter: 20 more for each letter before it in its line, starting again at 0 in
    // the second line, which moves down by 5.
    const Vec2 shifts[] = {{0, 0}, {20, 0}, {40, 0}, {0, -5}, {20, -5}};
    for (std::size_t index = 0; index < spaced.size(); ++index) {
        EXPECT_THAT(spaced[index].position - plain[index].position, IsAt(shifts[index / 6].x, shifts[index / 6].y));
    }
}

TEST_F(Pictures, ACaptureEqualsTheScreenAndShowsUpright) {
    ShowMarkedScreen();
    ScreenShotTool::Instance()->CaptureScreen(Keep());
    // The rows count from the bottom, so 1500 and 124 reach the top edge at 1624. Starting at x 50
    // leaves half of the 100 wide mark, and the width of 100.9 is cut to 100.
    ScreenShotTool::Instance()->CaptureByReadPixels({50, 1500, 100.9f, 124}, Keep());
    // Both captures wait for the end of the frame, when the screen is complete.
    EXPECT_TRUE(captures.empty());
    Frame();
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_TRUE(std::ranges::equal(captures[0]->Pixels().Pixels(), Graphics::CaptureScreen().Pixels()));
    EXPECT_THAT(captures[1]->Size(), IsAt(100, 124));
    EXPECT_THAT(Screenshot(captures[1]->Pixels()).BoundsOf("#f00", {0, 0, 100, 124}), Testing::IsRect(0, 0, 50, 100));

    // Shows the capture over the whole screen. Were it upside down, the mark would be at the
    // bottom, where green is expected.
    Show("<Canvas name='Cover'><RawImage/></Canvas>")->GetComponent<RawImage>()->SetTexture(captures[0]);
    const Screenshot frozen;
    EXPECT_THAT(frozen.BoundsOf("#f00", {0, 0, 200, 200}), Testing::IsRect(0, 0, 100, 100));
    EXPECT_THAT(frozen.At(50, 1600), IsColor("#0f0"));
}

TEST_F(Pictures, ACameraIsCapturedAtOnceAndThenLooksAtTheScreenAgain) {
    ShowMarkedScreen();
    // 75 by 162 is a tenth of the screen, and the whole view is scaled into it. The mark of 100
    // shrinks to 10, so 5 is red and 15 is green.
    ScreenShotTool::CaptureCamera(UIManager::Instance()->UiRootCamera(), {0, 0, 75, 162}, Keep());
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_THAT(captures[0]->Pixels().At(5, 5), IsColor("#f00"));
    EXPECT_THAT(captures[0]->Pixels().At(15, 15), IsColor("#0f0"));
    // At the small scale the mark would end at 10, so red at 90 shows that the camera draws to the
    // full screen again.
    EXPECT_THAT(Screenshot().At(90, 90), IsColor("#f00"));
}

TEST_F(Pictures, ALogoReplacesOnePixelForEachOfItsOwnThatIsNotClear) {
    const auto capture = New<Texture>(Bitmap(4, 4, {0, 0, 255, 255}), TextureFormat::RGB24);
    const auto logo = New<Texture>(Bitmap(3, 1, {255, 0, 0, 128}));
    // Has to come before `MakeDrawOnly` and `Bind`, after which the logo has no pixels left in
    // memory to change.
    logo->SetPixel(0, 0, Color::Clear());
    logo->MakeDrawOnly();
    logo->Bind(0);
    ASSERT_TRUE(logo->Pixels().Empty()) << "a drawn logo keeps its pixels in the context only";
    const auto stamped = ScreenShotTool::AddLogoToCapture(capture, logo, {0.5f, 1}, {6, 1});
    EXPECT_EQ(Color32::From(stamped->GetPixel(2, 1)), (Color32{255, 0, 0, 128}));
    // Of 16 pixels 15 stay blue, so exactly one is replaced. It takes the logo's alpha of 128 as
    // it is, without blending.
    EXPECT_EQ(std::ranges::count(stamped->Pixels().Pixels(), Color32{0, 0, 255, 255}), 15);
    EXPECT_THAT(Color32::From(capture->GetPixel(2, 1)), IsColor("#00f"));
}

}  // namespace
}  // namespace KavriFramework
