/*
 * Draws small scenes through a Batcher in a real graphics context and checks the resulting pixels,
 * and in places the draw calls, errors and memory. Most tests hand a drawing function to Shoot,
 * which wraps it in a Sketch, runs one frame and returns a Screenshot; those that must disturb
 * state first or keep a sketch over several frames build their own. Screen coordinates start at
 * the top left and grow downwards, and expected colours assume a black background. The fixture
 * fixes the screen at 200 by 200, on which the pixel counts depend.
 */
#include <GLES3/gl3.h>
#include <malloc.h>

#include "platform/engine/render/GlProgram.h"
#include "platform/engine/render/GlState.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Screen.h"
#include "support/EngineTest.h"
#include "support/graphics/Screenshot.h"
#include "support/graphics/Sketch.h"

namespace Kiln::Testing {
namespace {

const Mat4 kIdentity(1);

/// What the allocator has handed out, which includes what a software driver holds for the context.
double AllocatedMb() {
    const struct mallinfo2 info = mallinfo2();
    // Both counts are needed: glibc reports large blocks that it maps on their own in hblkhd, not
    // in uordblks.
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}
constexpr Rect kAll{0, 0, 200, 200};
// Texture coordinates grow upwards, so starting at 1 with a height of -1 puts a bitmap's top row
// at the top of the rectangle.
constexpr Rect kUpright{0, 1, 1, -1};

class Batching : public EngineTest {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        UseGraphics();
        Screen::Resize(200, 200);
    }

    // The Sketch is local and outlives the reading of the pixels, so each call shows its own
    // drawing.
    Screenshot Shoot(std::function<void(Batcher&)> draw) {
        const Sketch sketch(std::move(draw));
        Frame();
        return Screenshot();
    }

    // The colour replaces whatever tint the paint already had; its texture, material and flags are
    // kept.
    static void Fill(Batcher& batcher, const Rect& rect, std::string_view color, Paint paint = {}) {
        paint.tint = Color::Parse(color).value();
        batcher.DrawRect(rect, kUpright, kIdentity, paint);
    }

    // White gives the mask full alpha over the whole rectangle. Reversed, it keeps what lies
    // outside the rectangle instead. Each call needs a PopMask from the caller.
    static void PushMask(Batcher& batcher, const Rect& rect, bool reversed) {
        batcher.BeginMask();
        Fill(batcher, rect, "#fff");
        batcher.EndMask(reversed);
    }

    static Texture* Plain(Color32 color) { return New<Texture>(Bitmap(2, 2, color)).Get(); }

    /// Red above, half-clear blue below, four by four.
    static Bitmap TwoBands() {
        Bitmap bitmap(4, 4, {0, 0, 255, 128});
        bitmap.Paste(Bitmap(4, 2, {255, 0, 0, 255}), 0, 0);
        return bitmap;
    }
};

TEST_F(Batching, FourTexturesPlainColoursClipsAndAdditionShareOneCall) {
    Texture* textures[] = {Plain({255, 0, 0, 255}), Plain({0, 255, 0, 255}), Plain({0, 0, 255, 255}),
                           Plain({255, 255, 255, 128}), Plain({255, 0, 255, 255})};
    const auto drawWith = [&](int textureCount) {
        return Shoot([&](Batcher& batcher) {
            // Twenty quads, each 10 wide, cycle through the textures: with four, x = 35 falls in
            // the half-clear white one, which gives #808080 over black; with five, x = 45 shows
            // magenta.
            for (int i = 0; i < 20; ++i) Fill(batcher, {i * 10.0f, 0, 10, 10}, "#fff", {textures[i % textureCount]});
            batcher.PushClip({0, 20, 10, 10}, kIdentity);
            Fill(batcher, kAll, "#f00");
            // Half-opaque green added to the red beneath gives #ff8000, where ordinary blending
            // would also have dimmed the red.
            Fill(batcher, kAll, "#00ff0080", {.additive = true});
            batcher.PopClip();
        });
    };
    const Screenshot shot = drawWith(4);
    EXPECT_EQ(Graphics::DrawCalls(), 1);
    EXPECT_THAT(
        (std::vector{shot.At(5, 5), shot.At(15, 5), shot.At(25, 5), shot.At(35, 5), shot.At(5, 25), shot.At(15, 25)}),
        testing::ElementsAre(IsColor("#f00"), IsColor("#0f0"), IsColor("#00f"), IsColor("#808080"), IsColor("#ff8000"),
                             IsColor("#000")));
    // Only the fifth texture's colour is checked here, not the number of calls it takes.
    EXPECT_THAT(drawWith(5).At(45, 5), IsColor("#f0f"));
}

TEST_F(Batching, NestedClipsCutTheTextureWithTheShapeAndLeaveNoSeam) {
    Bitmap halves(2, 2, {0, 0, 255, 255});
    halves.Paste(Bitmap(2, 1, {255, 0, 0, 255}), 0, 0);
    const Ref<Texture> texture = New<Texture>(halves);
    // Linear filtering would mix red and blue around the middle and upset the exact counts.
    texture->SetFilter(TextureFilter::Point);
    const Screenshot shot = Shoot([&](Batcher& batcher) {
        batcher.PushClip({20, 90, 500, 500}, kIdentity);
        batcher.PushClip({0, 0, 150, 160}, kIdentity);
        Fill(batcher, kAll, "#ffffff80", {texture.Get()});
    });
    // The clips meet in x 20 to 150 and y 90 to 160. The texture changes colour at y = 100,
    // leaving 10 red rows and 60 blue ones. The fill is half clear, so pixels drawn twice along a
    // seam would come out brighter and be missing from the counts.
    EXPECT_EQ(shot.BoundsOf("#800000", kAll), (Rect{20, 90, 130, 10}));
    EXPECT_EQ(shot.Count("#000080", kAll), 130 * 60);
}

TEST_F(Batching, MasksNestAlsoReversedAndLeaveNothingBehind) {
    const Screenshot shot = Shoot([&](Batcher& batcher) {
        PushMask(batcher, {40, 40, 20, 20}, true);
        PushMask(batcher, {0, 0, 100, 100}, false);
        Fill(batcher, kAll, "#f00");
        batcher.PopMask();
        batcher.PopMask();
        PushMask(batcher, {150, 150, 10, 10}, false);
        Fill(batcher, kAll, "#0f0");
        batcher.PopMask();
        // This corner lies outside every mask above, so its 100 blue pixels appear only if popping
        // removed them all.
        Fill(batcher, {190, 0, 10, 10}, "#00f");
    });
    EXPECT_EQ(shot.Count("#f00", kAll), 100 * 100 - 20 * 20);
    EXPECT_THAT(shot.At(50, 50), IsColor("#000"));
    EXPECT_EQ(shot.BoundsOf("#0f0", kAll), (Rect{150, 150, 10, 10}));
    EXPECT_EQ(shot.Count("#00f", kAll), 100);
}

TEST_F(Batching, AMaskFollowsItsTexturesAlphaAndAppliedPixelsShow) {
    const Ref<Texture> shape = New<Texture>(2, 2);
    shape->SetFilter(TextureFilter::Point);
    const auto draw = [&](Batcher& batcher) {
        batcher.BeginMask();
        Fill(batcher, kAll, "#fff", {shape.Get()});
        batcher.EndMask();
        Fill(batcher, kAll, "#f00", {.grey = true});
    };
    EXPECT_EQ(Shoot(draw).Count("#000", kAll), 200 * 200);
    // Texture rows count from the bottom, so (1, 0) is the bottom right quarter of the screen. The
    // red shown there in grey is 0.299 * 255, about 76, or 0x4c.
    shape->SetPixel(1, 0, Color::White());
    shape->Apply();
    EXPECT_EQ(Shoot(draw).BoundsOf("#4c4c4c", kAll), (Rect{100, 100, 100, 100}));
}

TEST_F(Batching, ADrawOnlyTextureLetsItsPixelsGoWhenDrawnYetDrawsChangesAndReadsBack) {
    const Ref<Texture> picture = New<Texture>(TwoBands());
    picture->MakeDrawOnly();
    EXPECT_EQ(picture->Pixels().Width(), 4);
    const auto draw = [&](Batcher& batcher) { Fill(batcher, {0, 0, 100, 100}, "#fff", {picture.Get()}); };
    const Screenshot first = Shoot(draw);
    EXPECT_TRUE(picture->Pixels().Empty());
    EXPECT_THAT(first.At(50, 25), IsColor("#f00"));
    EXPECT_THAT(first.At(50, 75), IsColor("#000080"));

    const Bitmap copy = picture->CopyPixels();
    ASSERT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.At(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(copy.At(3, 3), (Color32{0, 0, 255, 128}));

    picture->SetFilter(TextureFilter::Point);
    // The patch hangs over the right edge of the 4 by 4 picture, so only column 3 of the two
    // middle rows turns green. Drawn 25 pixels to a texel, (87, 62) is inside it, while (87, 87)
    // and (62, 62) are neighbours that must keep their old pixels although the texture's own copy
    // has gone.
    picture->SetPixels(Bitmap(2, 2, {0, 255, 0, 255}), 3, 1);
    picture->Apply();
    const Screenshot patched = Shoot(draw);
    EXPECT_TRUE(picture->Pixels().Empty());
    EXPECT_THAT(patched.At(87, 62), IsColor("#0f0"));
    EXPECT_THAT(patched.At(87, 87), IsColor("#000080"));
    EXPECT_THAT(patched.At(62, 62), IsColor("#000080"));
    EXPECT_EQ(picture->CopyPixels().At(3, 1), (Color32{0, 255, 0, 255}));
}

TEST_F(Batching, APictureThatACaptureDrewLeavesMemoryWhenDestroyed) {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "a sanitizer's allocator holds freed memory back on purpose";
#endif
    Screen::Resize(750, 1624);
    Ref<Texture> picture = New<Texture>(Bitmap(1024, 1024, {255, 0, 0, 255}));
    picture->MakeDrawOnly();
    const Sketch sketch([&](Batcher& batcher) {
        // The sketch outlives the picture and sees the variable by reference, so it draws nothing
        // once that is null.
        if (picture) Fill(batcher, {0, 0, 750, 1624}, "#fff", {picture.Get()});
    });
    Screen::BeginFrame(Screen::DrawPolicy::Always);
    Frame();
    EXPECT_THAT(Screenshot().At(100, 100), IsColor("#f00"));

    const double withPicture = AllocatedMb();
    DestroyNow(std::exchange(picture, nullptr));
    Screen::BeginFrame(Screen::DrawPolicy::Always);
    Frames(2);
    // 1024 x 1024 pixels of 4 bytes; the factor of 0.9 leaves room for some 0.4 MB of unrelated
    // allocations.
    constexpr double kPictureMb = 4;
    EXPECT_LT(AllocatedMb(), withPicture - kPictureMb * 0.9);
}

TEST_F(Batching, TheRoundCornerShaderCutsEachCornerByItsOwnRadius) {
    const Ref<Material> material = New<Material>(Shader::Find("Custom/UI/RoundConor"));
    material->SetVector("_RoundedCorner", {60, 0, 0, 0});
    material->SetColor("_BorderColor", {0, 0, 1, 1});
    for (const auto& [name, value] :
         {std::pair("_Width", 200), {"_Height", 200}, {"_BorderWidth", 10}, {"_Alpha", 1}}) {
        material->SetFloat(name, static_cast<float>(value));
    }
    const Screenshot shot = Shoot([&](Batcher& batcher) { Fill(batcher, kAll, "#f00", {.material = material.Get()}); });
    // The first radius belongs to the bottom left corner. Its circle is centred on (60, 140),
    // about 78 pixels from here and so beyond the radius of 60. The other corners stay square, and
    // 5 pixels in is within the border of 10.
    EXPECT_THAT(shot.At(5, 195), IsColor("#000"));
    EXPECT_THAT(shot.At(5, 5), IsColor("#00f"));
    EXPECT_THAT(shot.At(195, 195), IsColor("#00f"));
    EXPECT_THAT(shot.At(100, 100), IsColor("#f00"));
}

TEST_F(Batching, ABrokenShaderOrAThrowingDrawableSpoilsNothingElse) {
    const Ref<Material> broken = New<Material>(&Shader::Register({"Broken", "nonsense"}));
    const Sketch thrower([&](Batcher& batcher) {
        Fill(batcher, kAll, "#fff", {.material = broken.Get()});
        batcher.PushClip({0, 0, 1, 1}, kIdentity);
        PushMask(batcher, {0, 0, 1, 1}, false);
        // Thrown with a one-pixel clip and mask still pushed; if either carried over to the next
        // sketch, its green would not reach (100, 100).
        throw std::runtime_error("midway");
    });
    EXPECT_THAT(Shoot([](Batcher& batcher) { Fill(batcher, kAll, "#0f0"); }).At(100, 100), IsColor("#0f0"));
    // The order matters: the exception is reported before the shader's failure, although the
    // broken fill was issued first.
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr("midway"), testing::HasSubstr("does not compile")));
}

TEST_F(Batching, ACustomDrawHasDepthAndKeepsItsPlaceInTheOrder) {
    // The corners come from gl_VertexID, so no vertex buffer is needed: x and y are -0.5 or 0.5,
    // which a w of 0.5 stretches over the whole screen.
    const GlProgram program(
        "uniform float z; void main() { gl_Position = vec4(gl_VertexID & 1, gl_VertexID >> 1, z, 0.5) - vec4(0.5, 0.5, "
        "0, 0); }",
        "uniform float z; out vec4 color; void main() { color = vec4(z < 0.0, z > 0.0, 0, 1); }");
    const Screenshot shot = Shoot([&](Batcher& batcher) {
        // Dividing by w gives depths of -0.4 and 0.4. The nearer, red quad is drawn first, so the
        // green one covers it unless depth testing works between the two custom draws.
        for (const float z : {-0.2f, 0.2f}) {
            // z is copied so that the callback keeps its own value if it runs after the loop has
            // moved on.
            batcher.DrawCustom([&, z](const CustomDrawContext&) {
                program.Use();
                glUniform1f(program.Location("z"), z);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            });
        }
        Fill(batcher, {0, 0, 10, 10}, "#00f");
    });
    EXPECT_THAT(shot.At(100, 100), IsColor("#f00"));
    EXPECT_THAT(shot.At(5, 5), IsColor("#00f"));
}

TEST_F(Batching, AFrameDrawsRightWhateverStateTheHostLeft) {
    Texture* green = Plain({0, 255, 0, 255});
    const Sketch sketch([&](Batcher& batcher) { Fill(batcher, {0, 0, 100, 200}, "#fff", {green}); });
    // Each setting from here on could spoil the frame by itself if the renderer took it for
    // granted.
    for (const GLenum feature : {GL_SCISSOR_TEST, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST}) glEnable(feature);
    glScissor(0, 0, 1, 1);
    glViewport(0, 0, 1, 1);
    glCullFace(GL_FRONT_AND_BACK);
    glBlendFunc(GL_ZERO, GL_ZERO);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The green texture has not been drawn yet, so an upload in this frame would look for its
    // second row 1000 pixels on.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 1000);

    Screen::BeginFrame(Screen::DrawPolicy::Always);
    Frame();
    const Screenshot shot(ReadFramebuffer(200, 200));
    EXPECT_EQ(shot.Count("#0f0", kAll), 100 * 200);
    // The untouched half must be black too, which shows that clearing escapes the leftover scissor
    // and colour mask.
    EXPECT_EQ(shot.Count("#000", kAll), 100 * 200);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

}  // namespace
}  // namespace Kiln::Testing
