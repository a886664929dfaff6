/*
 * Draws small scenes with a real GL context and compares pixels, bounds and colour counts of the
 * picture with values worked out by hand. The World fixture fixes the scale between units and
 * pixels, on which nearly every number below rests, and offers helpers that place cameras and
 * squares. FrameDraws runs one frame that may be skipped, which lets tests prove both that a
 * change is drawn and that an idle scene costs nothing. The multisampling tests count blended
 * pixels along the edges of a turned square and read the log for the line that explains missing
 * samples.
 */
#include <GLES3/gl3.h>

#include "platform/base/FrameLoop.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GlName.h"
#include "platform/engine/render/GlState.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MultisampleTarget.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/Inspector.h"
#include "support/EngineTest.h"
#include "support/graphics/Screenshot.h"
#include "support/graphics/Sketch.h"

namespace Kiln::Testing {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;
using testing::Not;

constexpr Rect kAll{0, 0, 200, 400};

/// A screen of 200 x 400 pixels on which a unit takes 100, with the origin in the middle.
class World : public EngineTest {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        UseGraphics();
        Screen::Resize(200, 400);
        // A mask of -1 has all its bits set, so this camera sees every layer.
        camera = AddCamera(-1);
    }

    template <class T>
    static Ref<T> Place(std::string name, Vec3 position) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name));
        object->GetTransform()->SetPosition(position);
        return object->AddComponent<T>();
    }

    static Ref<Camera> AddCamera(int cullingMask) {
        const Ref<Camera> added = Place<Camera>("Camera", {0, 0, -10});
        // The size is half the visible height: 4 units over 400 pixels give the 100 pixels a unit.
        added->SetOrthographicSize(2);
        added->SetCullingMask(cullingMask);
        return added;
    }

    // The colour's text is also the object's name, by which the inspector test recognises it. The
    // texture of 100 x 100 pixels covers one unit, so an unscaled square takes 100 x 100 pixels on
    // the screen.
    static Ref<SpriteRenderer> AddSquare(const std::string& color, Vec3 position = Vec3(0), int layer = 0) {
        const Ref<SpriteRenderer> square = Place<SpriteRenderer>(color, position);
        square->Host().SetLayer(layer);
        square->SetSprite(Sprite::Of(New<Texture>(Bitmap(100, 100, {255, 255, 255, 255}))));
        square->SetColor(Color::Parse(color).value());
        return square;
    }

    static Color32 Middle() { return Screenshot().At(100, 200); }

    bool FrameDraws() {
        // The policy has to be set before Frame() so that a frame without changes can be skipped;
        // WasDrawn() then tells which happened.
        Screen::BeginFrame(Screen::DrawPolicy::WhenChanged);
        Frame();
        return Screen::WasDrawn();
    }

    /// A square turned by 30 degrees, whose edges cross pixels at every height.
    static Ref<SpriteRenderer> AddSlantedSquare(const std::string& color, int layer = 0) {
        const Ref<SpriteRenderer> square = AddSquare(color, Vec3(0), layer);
        square->GetTransform()->SetLocalEulerAngles({0, 0, 30});
        return square;
    }

    /// Pixels around the slanted square that are neither of its colour nor of the one around it.
    static int BlendedPixels(const Screenshot& shot, std::string_view inside, std::string_view outside) {
        // Turned by 30 degrees, a square of 100 pixels reaches 50 * (cos 30 + sin 30), about 68
        // pixels, from its centre. The area reaches 80 around (100, 200), so all four edges lie
        // within it.
        constexpr Rect kAround{20, 120, 160, 160};
        return static_cast<int>(kAround.width * kAround.height) - shot.Count(inside, kAround) -
               shot.Count(outside, kAround);
    }

    Ref<Camera> camera;
};

// The squares overlap at the middle, where the winner shows. At equal order the red one at z = -1
// is nearest to the camera at z = -10; an order of 1 then beats distance, and a higher layer beats
// that order although blue is farthest away.
TEST_F(World, RenderersSortByLayerThenOrderThenDistance) {
    AddSquare("#f00", {0, 0, -1});
    const Ref<SpriteRenderer> far = AddSquare("#0f0");
    const Ref<SpriteRenderer> farthest = AddSquare("#00f", {0, 0, 1});
    EXPECT_THAT(Middle(), IsColor("#f00"));
    far->SetSortingOrder(1);
    EXPECT_THAT(Middle(), IsColor("#0f0"));
    farthest->SetSortingLayer("DefaultTop");
    EXPECT_THAT(Middle(), IsColor("#00f"));
}

TEST_F(World, BaseCamerasDrawByDepthAndAnOverlayOnlyInAStack) {
    camera->SetCullingMask(1);
    AddSquare("#f00");
    // Red covers x from 50 to 150 and green from 100 to 200, so x = 60 shows red alone and x = 120
    // shows whichever was drawn last. Layer 1 answers to mask 2, the second camera's.
    AddSquare("#0f0", {0.5f, 0, 0}, 1);
    const Ref<Camera> second = AddCamera(2);
    second->SetClearMode(CameraClear::Nothing);
    const auto seen = [] {
        const Screenshot shot;
        return std::vector{shot.At(60, 200), shot.At(120, 200)};
    };
    second->SetDepth(1);
    EXPECT_THAT(seen(), ElementsAre(IsColor("#f00"), IsColor("#0f0")));
    // Now the second camera draws first, and the clearing by the first one wipes its green away.
    second->SetDepth(-1);
    EXPECT_THAT(seen(), ElementsAre(IsColor("#f00"), IsColor("#f00")));

    second->SetDepth(1);
    second->SetClearMode(CameraClear::Color);
    second->SetRenderType(CameraRenderType::Overlay);
    EXPECT_THAT(seen(), ElementsAre(IsColor("#f00"), IsColor("#f00")));
    // Red survives at x = 60 although the overlay's clear mode is Color: within a stack it does
    // not clear what the base camera drew.
    camera->AddToStack(second);
    EXPECT_THAT(seen(), ElementsAre(IsColor("#f00"), IsColor("#0f0")));
}

TEST_F(World, ProjectionRaysTheInspectorAndThePictureAgree) {
    const Vec3 place(0.4f, 1, 0);
    AddSquare("#f00", place);
    // This square lies 50 units to the side, out of view, and must not appear in the inspector's
    // list below.
    AddSquare("#0f0", {50, 0, 0});
    // The place (0.4, 1) falls on pixel (140, 100), and half a square to the left and up gives
    // (90, 50).
    EXPECT_EQ(Screenshot().BoundsOf("#f00", kAll), (Rect{90, 50, 100, 100}));

    for (const bool orthographic : {true, false}) {
        camera->SetOrthographic(orthographic);
        camera->GetTransform()->SetLocalEulerAngles({0, orthographic ? 0 : 8, 0});
        const Vec3 onScreen = camera->WorldToScreenPoint(place);
        const Rect drawn = Screenshot().BoundsOf("#f00", kAll);
        // Screen points count y from the bottom and pictures from the top, hence 400 - y.
        EXPECT_LT(glm::distance(drawn.Center(), Vec2(onScreen.x, 400 - onScreen.y)), 1.5f);
        EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(onScreen), place), 1e-3f);
        const Ray ray = camera->ScreenPointToRay(onScreen);
        // The place lies in the plane z = 0, which the ray meets at t = -origin.z / direction.z.
        EXPECT_LT(glm::distance(ray.At(-ray.origin.z / ray.direction.z), place), 1e-3f);

        const std::vector<VisibleObject> listed = Inspector::VisibleObjects();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].path, "#f00");
        EXPECT_LT(glm::distance(listed[0].rect.Min(), drawn.Min()), 1.5f);
    }
}

// The first change is empty because the new scene itself is reason enough to draw. The rest build
// on each other, and each must cause exactly one drawn frame.
TEST_F(World, OnlyAFrameWithAChangeIsDrawn) {
    const Ref<SpriteRenderer> square = AddSquare("#f00");
    const std::function<void()> changes[] = {
        [] {},
        [&] { square->SetColor(Color::White()); },
        [&] { square->GetTransform()->SetPosition({1, 0, 0}); },
        [&] { square->OwnMaterial()->SetColor(Color::Black()); },
        [&] { QualitySettings::SetLevel(0); },
        [&] { DestroyNow(square->GetSprite()->GetTexture()); },
        [&] { square->SetEnabled(false); },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(&change - changes);
        change();
        EXPECT_TRUE(FrameDraws());
        // Setting a value that is already there must not count as a change.
        square->SetColor(square->GetColor());
        EXPECT_FALSE(FrameDraws());
        EXPECT_EQ(Graphics::DrawCalls(), 0);
    }
}

TEST_F(World, TheRenderScaleCoarsensCamerasButNotTheOverlay) {
    AddSquare("#f00");
    const Sketch hairline([](Batcher& batcher) { batcher.DrawRect({3, 0, 1, 10}, {}, Mat4(1), {}); });
    // A scale of 0.2 leaves the camera 40 x 80 pixels, each spread over 5 x 5 of the screen.
    QualitySettings::CurrentPipeline()->SetRenderScale(0.2f);
    const Screenshot shot;
    const Rect solid = shot.BoundsOf("#f00", kAll);
    EXPECT_EQ(solid.Center(), Vec2(100, 200));
    // Pixels mixed at the border are no longer pure red, so the solid part is a little narrower
    // than 100.
    EXPECT_THAT(solid.width, FloatNear(95, 3));
    EXPECT_EQ(shot.Count("#fff", kAll), 10);
}

// Samples need both consents: quality level 0 asks for none, and at level 3 a camera that forbids
// them still gets hard edges.
TEST_F(World, ASlantedEdgeBlendsOnlyWhereTheCameraAllowsMultisamplingAndTheQualityAsksForIt) {
    AddSlantedSquare("#f00");
    camera->SetBackgroundColor(Color::Parse("#00f").value());
    const struct {
        bool allowed;
        int level;
        bool blends;
    } cases[] = {{true, 3, true}, {true, 2, true}, {true, 1, true}, {true, 0, false}, {false, 3, false}};
    for (const auto& [allowed, level, blends] : cases) {
        SCOPED_TRACE(testing::Message() << "allowed " << allowed << ", level " << level);
        camera->allowMsaa = allowed;
        QualitySettings::SetLevel(level);
        const Screenshot shot;
        EXPECT_THAT(shot.At(100, 200), IsColor("#f00"));
        EXPECT_THAT(shot.At(10, 10), IsColor("#00f"));
        EXPECT_EQ(BlendedPixels(shot, "#f00", "#00f") > 150, blends);
        // Without samples each pixel is wholly one colour or the other, so the count is exactly
        // zero and not merely small.
        if (!blends) EXPECT_EQ(BlendedPixels(shot, "#f00", "#00f"), 0);
    }
}

TEST_F(World, AQualityThatAsksForMoreSamplesThanTheContextOffersStillSmooths) {
    AddSlantedSquare("#f00");
    camera->SetBackgroundColor(Color::Parse("#00f").value());
    camera->allowMsaa = true;
    QualitySettings::CurrentPipeline()->SetMsaaSamples(8);
    EXPECT_GT(BlendedPixels(Screenshot(), "#f00", "#00f"), 150);
    // A request above the limit is lowered to it; that is no failure and must not be logged as
    // one.
    EXPECT_THAT(TakeLog(), Not(Contains(HasSubstr("without multisampling"))));
}

TEST_F(World, SamplesThatTheDriverRefusesMakeNoCompleteTarget) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // OpenGL ES 3 guarantees a limit of at least 4, so the doubled count is truly beyond it.
    for (const int samples : {most, most * 2}) {
        SCOPED_TRACE(samples);
        const MultisampleTarget target({.width = 200, .height = 400, .samples = samples}, false);
        EXPECT_EQ(target.IsComplete(), samples == most);
    }
}

TEST_F(World, SamplesThatTheDriverRefusesAreLeftOutAfterOneLine) {
    // No renderbuffer holds samples of a screen wider than the widest renderbuffer; the surface shows its left part.
    GLint widest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &widest);
    Screen::Resize(widest + 1, 400);
    // Half the screen's width divided by 100 pixels a unit: a width of 16385 puts the left edge at
    // x = -81.925. The square's centre, one unit further right, lands on pixel 100.
    const float leftEdge = -static_cast<float>(widest + 1) / 200;
    AddSquare("#f00", {leftEdge + 1, 0, 0});
    camera->SetBackgroundColor(Color::Parse("#00f").value());
    camera->allowMsaa = true;
    for (int frame = 0; frame < 2; ++frame) {
        // Nothing changes between the two frames, so the second has to be requested. It proves
        // that the refusal is logged once and not at every frame.
        Screen::RequestRedraw();
        ASSERT_TRUE(FrameDraws());
    }
    const Screenshot shot(ReadFramebuffer(200, 400));
    EXPECT_THAT(shot.At(100, 200), IsColor("#f00"));
    EXPECT_THAT(shot.At(10, 10), IsColor("#00f"));
    // The square ends at x = 150, so background here shows that the picture was not stretched or
    // shifted.
    EXPECT_THAT(shot.At(190, 200), IsColor("#00f"));
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("Drawing without multisampling: the driver refused")));
}

/// A framebuffer of the screen's size whose colour has `format`, as a host's surface may have.
class ScreenOfFormat {
public:
    // The framebuffer is already bound when this body runs, because the members are initialised
    // first; the attachments below go to whatever is bound.
    explicit ScreenOfFormat(GLenum format) {
        for (const auto& [buffer, storage] : {std::pair{&colour, format}, {&depth, GLenum{GL_DEPTH24_STENCIL8}}}) {
            glBindRenderbuffer(GL_RENDERBUFFER, buffer->Id());
            glRenderbufferStorage(GL_RENDERBUFFER, storage, Screen::Width(), Screen::Height());
        }
        // Unbinding does not free the storage, which belongs to the renderbuffer and is attached
        // by name next.
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.Id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Id());
    }

    Bitmap Read() const { return ReadFramebuffer(Screen::Width(), Screen::Height()); }

private:
    // The order of the members matters: the binding takes the framebuffer's name and must follow
    // it. Destruction runs backwards, so both renderbuffers go before the binding and the
    // framebuffer.
    GlName framebuffer{GlName::Kind::Framebuffer};
    [[maybe_unused]] FramebufferBinding binding{framebuffer.Id()};
    GlName colour{GlName::Kind::Renderbuffer};
    GlName depth{GlName::Kind::Renderbuffer};
};

TEST_F(World, AScreenThatABlitCannotResolveIntoIsDrawnWithoutSamplesAfterOneLine) {
    AddSlantedSquare("#f00");
    camera->SetBackgroundColor(Color::Parse("#00f").value());
    camera->allowMsaa = true;
    // OpenGL ES resolves samples by a blit only between equal colour formats, which neither of
    // these shares with ordinary RGBA8 samples.
    for (const GLenum format : {GL_RGB565, GL_SRGB8_ALPHA8}) {
        SCOPED_TRACE(format);
        // The screen lives for one pass, so each format is drawn into a framebuffer of its own.
        const ScreenOfFormat screen(format);
        for (int frame = 0; frame < 2; ++frame) {
            Screen::RequestRedraw();
            ASSERT_TRUE(FrameDraws());
        }
        const Screenshot shot(screen.Read());
        EXPECT_THAT(shot.At(100, 200), IsColor("#f00"));
        EXPECT_THAT(shot.At(10, 10), IsColor("#00f"));
        EXPECT_EQ(BlendedPixels(shot, "#f00", "#00f"), 0);
        EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("Drawing without multisampling: a blit cannot resolve")));
        // What Graphics keeps is released before the next format, which must log one line of its
        // own.
        Graphics::ReleaseKept();
    }
}

// Four samples of colour and four of depth take 8 bytes a pixel each: they are kept only while a camera draws with
// them.
TEST_F(World, TheSamplesAreLetGoAtTheFirstFrameThatDrawsWithNone) {
    AddSlantedSquare("#f00");
    camera->allowMsaa = true;
    // Counting from here leaves out renderbuffers that exist for other reasons.
    const int before = GlName::Count(GlName::Kind::Renderbuffer);
    const std::function<void()> withoutSamples[] = {
        [] { QualitySettings::SetLevel(0); },
        [&] { camera->SetEnabled(false); },
    };
    for (const auto& change : withoutSamples) {
        SCOPED_TRACE(&change - withoutSamples);
        // Undoes the change of the pass before, so that each pass starts with samples in use.
        camera->SetEnabled(true);
        QualitySettings::SetLevel(3);
        EXPECT_TRUE(FrameDraws());
        EXPECT_EQ(GlName::Count(GlName::Kind::Renderbuffer), before + 2) << "colour, and depth with stencil";
        change();
        EXPECT_TRUE(FrameDraws());
        // The very frame that draws without samples must release them, not a later one.
        EXPECT_EQ(GlName::Count(GlName::Kind::Renderbuffer), before);
    }
}

// The lower camera sees no layer and only paints its background. The turned square belongs to the
// upper camera, so all blending comes from there.
TEST_F(World, AMultisampledCameraKeepsWhatLiesBeneathAndSmoothsTheOverlaysOfItsStack) {
    camera->SetCullingMask(0);
    camera->SetBackgroundColor(Color::Parse("#00f").value());
    const Ref<Camera> upper = AddCamera(2);
    upper->SetDepth(1);
    upper->allowMsaa = true;
    AddSlantedSquare("#f00", 1);
    const auto blendedOver = [&](std::string_view beneath) {
        const Screenshot shot;
        EXPECT_THAT(shot.At(10, 10), IsColor(beneath));
        return BlendedPixels(shot, "#f00", beneath);
    };

    upper->SetBackgroundColor(Color::Parse("#0f0").value());
    EXPECT_GT(blendedOver("#0f0"), 150);
    // Without a clear, the blue painted by the lower camera must show through around the
    // multisampled square.
    upper->SetClearMode(CameraClear::Nothing);
    EXPECT_GT(blendedOver("#00f"), 150);
    camera->SetEnabled(false);
    EXPECT_GT(blendedOver("#000"), 150);
    // The viewport spans x from 50 to 200, so the square's centre moves from 100 to 125.
    upper->SetViewport({0.25f, 0, 0.75f, 1});
    {
        // The samples resolve into the viewport's place.
        const Screenshot shot;
        EXPECT_THAT(shot.At(10, 10), IsColor("#000"));
        // At its middle row the square reaches about 58 pixels to each side, so all three points
        // lie inside. Resolved without the viewport's offset it would be centred on 75 and miss x
        // = 165.
        for (const float x : {85, 125, 165}) EXPECT_THAT(shot.At(x, 200), IsColor("#f00")) << x;
        constexpr Rect kSquare{55, 130, 140, 140};
        EXPECT_GT(kSquare.width * kSquare.height - shot.Count("#f00", kSquare) - shot.Count("#000", kSquare), 150);
    }
    upper->SetViewport({0, 0, 1, 1});

    camera->SetEnabled(true);
    // The permissions are swapped: smooth edges now prove that the base camera decides for its
    // whole stack.
    camera->allowMsaa = true;
    upper->allowMsaa = false;
    upper->SetRenderType(CameraRenderType::Overlay);
    camera->AddToStack(upper);
    EXPECT_GT(blendedOver("#00f"), 150);
}

// The target shows 4 units on 40 pixels, 10 a unit. The square therefore takes x from 15 to 25 and
// the lowest 10 rows.
TEST_F(World, ACameraRendersIntoATargetThatReadsBackWithStraightAlpha) {
    AddSquare("#ff000080", {0, -1.5f, 0});
    const Ref<RenderTarget> target = New<RenderTarget>(40, 40);
    camera->SetBackgroundColor(Color::Clear());
    camera->SetTargetTexture(target);
    camera->Render();
    Graphics::SetActiveTarget(target);
    // The area starts 2 rows below the target and its height is cut to 12. Rows are counted from
    // the bottom but returned from the top, so the square comes first and the 2 outside rows last,
    // as transparent pixels.
    const Screenshot bottom(Graphics::ReadPixels({15, -2, 20, 12.9f}));
    EXPECT_EQ(bottom.BoundsOf("#ff000080", kAll), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(bottom.Count("#0000", kAll), 20 * 12 - 100);

    camera->SetTargetTexture(nullptr);
    Graphics::SetActiveTarget(nullptr);
    // On the screen the half transparent red is mixed with black, which gives #800000.
    EXPECT_EQ(Screenshot(Graphics::ReadPixels({50, 0, 100, 100})).Count("#800000", kAll), 100 * 100);
}

TEST_F(World, ALineIsEvenAtItsCornerAndRevealedFromItsStart) {
    const Ref<LineRenderer> line = Place<LineRenderer>("Line", {5, 5, 0});
    // The points are world positions: the object's own place at (5, 5) does not move them. The
    // doubled point makes a segment without length, which must not disturb the corner.
    line->SetPoints({{-0.5f, 1, -1}, {0.5f, 1, -1}, {0.5f, 1, -1}, {0.5f, 0, -1}});
    line->SetWidth(0.4f);
    line->SetColor({1, 0, 0, 0.5f});
    line->OwnMaterial()->SetShader(*Shader::Find("Lines/Reveal"));
    const auto revealed = [&](float share) {
        line->OwnMaterial()->SetFloat("_CutOff", share);
        return Screenshot();
    };
    EXPECT_EQ(revealed(0).Count("#800000", kAll), 0);
    // The line extends half its width beyond both ends, so 2 units of path become 2.4. A quarter
    // of that is 60 pixels, counted from x = 30.
    EXPECT_THAT(revealed(0.25f).BoundsOf("#800000", kAll).Max().x, FloatNear(90, 2));
    const Screenshot whole = revealed(1);
    whole.Save("line");
    // Where the two segments meet, the half transparent colour must be laid down once; twice would
    // give a brighter red.
    EXPECT_EQ(whole.Count("#800000", {135, 90, 25, 30}), 25 * 30);
    EXPECT_THAT(whole.At(150, 215), IsColor("#800000"));
    // This point lies 18 pixels right of and above the corner, about 25 away and beyond the half
    // width of 20, so the outer corner is rounded.
    EXPECT_THAT(whole.At(168, 82), IsColor("#000"));
}

TEST_F(World, ParticlesEmitForTheirDurationLiveOutTheirTimeAndThenCostNoFrames) {
    const Ref<ParticleSystem> parent = Place<ParticleSystem>("Parent", Vec3(0));
    const Ref<ParticleSystem> child = Place<ParticleSystem>("Child", Vec3(0));
    child->GetTransform()->SetParent(parent->GetTransform());
    parent->looping = false;
    parent->burst = 5;
    parent->lifetime = Vec2(2);
    child->maxParticles = 3;

    RunFor(1.5);
    // The burst gives 5 and the steady rate the rest. With a lifetime of 2 seconds none has died
    // after 1.5.
    EXPECT_NEAR(parent->ParticleCount(), 15, 1);
    EXPECT_FALSE(parent->IsEmitting());
    EXPECT_LE(child->ParticleCount(), 3);
    EXPECT_TRUE(child->IsEmitting());

    // Only the parent is told to stop, yet the looping child must end as well.
    parent->Stop();
    RunFor(2);
    EXPECT_FALSE(parent->IsPlaying() || child->IsPlaying());
    // This frame may still draw the last change; only the next one has to be idle.
    FrameDraws();
    EXPECT_FALSE(FrameDraws());
}

TEST_F(World, ParticlesCanBeShownElsewhereAndATrailStaysBehind) {
    const Ref<ParticleSystem> sparks = Place<ParticleSystem>("Sparks", Vec3(0));
    sparks->rate = 0;
    sparks->burst = 1;
    sparks->speed = Vec2(0);
    sparks->trail = true;
    sparks->SetDrawnByCameras(false);
    // The matrix puts the origin at pixel (30, 40) with 100 pixels a unit. The sketch holds it by
    // reference, so later edits show in the next picture.
    Mat4 holder = glm::scale(glm::translate(Mat4(1), {30, 40, 0}), Vec3(100));
    const Sketch sketch([&](Batcher& batcher) { DrawRenderers(batcher, sparks->Host(), holder, {0, 1, 0, 1}); });
    Frame();
    EXPECT_EQ(Screenshot().BoundsOf("#0f0", kAll), (Rect{20, 30, 20, 20}));
    EXPECT_THAT(Middle(), IsColor("#000"));
    holder[3].x = 150;
    // The head has moved on to x = 150, but the trail still begins at the old place, whose left
    // edge is 20.
    EXPECT_EQ(Screenshot().BoundsOf("#0f0", kAll).x, 20);
    sparks->trail = false;
    // Without the trail only the particle remains, 20 pixels wide around x = 150.
    EXPECT_EQ(Screenshot().BoundsOf("#0f0", kAll).x, 140);
}

}  // namespace
}  // namespace Kiln::Testing
