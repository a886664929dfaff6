/*
 * Draws a whole frame: first the cameras with target textures, then those of the screen by depth,
 * then the overlay pass. Each base camera and its stack go through one function, which chooses
 * between plain and multisampled drawing and falls back to plain when the driver refuses the
 * samples. Every pass records its drawables into the one shared batcher and submits it before the
 * next begins, so passes must not overlap. Multisample buffers are kept between frames and dropped
 * after a frame that used none.
 */
#include "platform/engine/render/FrameDrawer.h"

#include <GLES3/gl3.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/engine/render/QualitySettings.h"

namespace Kiln {
namespace {

/// How far the overlay pass sees in front of and behind the screen, in pixels; things may be turned out of it.
constexpr float kOverlayDepth = 10000;
// Also serves as the test for a viewport that covers its whole target.
constexpr Rect kWhole{0, 0, 1, 1};

/// Adds the real time of its life to a total. This is work, which a virtual clock does not see.
class Stopwatch {
public:
    explicit Stopwatch(double& total) : total(total) {}
    ~Stopwatch() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

private:
    double& total;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Rounds the corners rather than the size, so viewports that meet at a third of 100 pixels both
// put their edge at 33, with no gap or overlap.
PixelArea AreaOf(const Rect& share, Vec2 size) {
    return PixelArea::Truncate(Rect::FromCorners(glm::round(share.Min() * size), glm::round(share.Max() * size)));
}

}  // namespace

std::vector<const Camera*> BaseCameras() {
    std::vector<const Camera*> cameras;
    for (const Camera* camera : Camera::All()) {
        if (camera->RenderType() == CameraRenderType::Base) cameras.push_back(camera);
    }
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::ranges::stable_sort(cameras, {}, &Camera::Depth);
    return cameras;
}

// The base is taken without a check, which lets a disabled camera still be rendered on request.
// Overlays must be enabled and still of the overlay type, and their own stacks are not followed.
std::vector<const Camera*> WithStack(const Camera& base) {
    std::vector<const Camera*> cameras{&base};
    for (const Ref<Camera>& overlay : base.Stack()) {
        const bool draws =
            overlay && overlay->IsActiveAndEnabled() && overlay->RenderType() == CameraRenderType::Overlay;
        if (draws) cameras.push_back(overlay.Get());
    }
    return cameras;
}

std::vector<OrderedDrawable> DrawablesOf(const Camera* camera) {
    std::vector<OrderedDrawable> ordered;
    for (Drawable* drawable : Drawable::All()) {
        if (const auto order = drawable->OrderIn(camera)) ordered.push_back({*order, drawable});
    }
    std::ranges::stable_sort(ordered, [](const auto& a, const auto& b) { return a.order < b.order; });
    return ordered;
}

FrameDrawer::FrameDrawer() : facts(GlFacts::OfCurrentContext()) {
    const SampleExtension offered = OfferedRenderToTexture(facts);
    renderToTexture = RenderToTexture::Find(offered);
    if (offered != SampleExtension::None && !renderToTexture) {
        Log::Warning("The context names a render-to-texture extension for multisampling but hands out no entry points");
        // Prepare dereferences the entry points for the into-texture path, so the facts must not
        // promise texture samples without them.
        facts.mostTextureSamples = 0;
    }
}

void FrameDrawer::DrawScreen() {
    multisampledThisFrame = false;
    // Off-screen targets come first, so that screen cameras can show this frame's contents.
    for (const Camera* camera : BaseCameras()) {
        if (camera->TargetTexture()) DrawOffScreen(*camera);
    }

    const Vec2 size = Screen::Size();
    const float scale = QualitySettings::CurrentPipeline()->RenderScale();
    if (scale == 1) {
        scaledScreen.reset();
        DrawScreenCameras(size, nullptr);
    } else {
        // At least one pixel a side and within the picture limit: a scale of 0.5 turns 1920 x 1080
        // into 960 x 540.
        DrawScaled(glm::clamp(glm::round(size * scale), 1.0f, static_cast<float>(kMaxPictureSide)));
    }
    // One unit is one screen pixel here, whatever the render scale, since the scaled picture has
    // already been drawn to the screen.
    const Mat4 screenPixels = glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -kOverlayDepth, kOverlayDepth);
    DrawPass(nullptr, screenPixels, size, AreaOf(kWhole, size));
    if (!multisampledThisFrame) {
        multisampled.reset();
        resolved.reset();
    }
}

void FrameDrawer::DrawOffScreen(const Camera& camera) {
    RenderTarget& target = *camera.TargetTexture();
    const FramebufferBinding binding(target.Framebuffer());
    // Not opaque: the target keeps the alpha of the camera's background.
    DrawStack(camera, target.Size(), false, &target);
}

void FrameDrawer::DrawScreenCameras(Vec2 size, RenderTarget* into) {
    // The screen starts black. A first camera that fills it with samples starts them black and resolves them over all
    // of it, so the screen is not cleared for it: a software driver would hand the clear to its threads when the
    // framebuffers change, while this thread goes on.
    std::optional<Color> beneath = Color::Black();
    for (const Camera* camera : BaseCameras()) {
        if (camera->TargetTexture()) continue;
        // Only the first camera can have black beneath it. It is cleared here if that camera draws
        // without samples or leaves part of the screen bare.
        if (beneath && (PlanFor(*camera, true).path == SamplePath::Single || camera->Viewport() != kWhole))
            Clear(AreaOf(kWhole, size), *beneath);
        DrawStack(*camera, size, true, into, beneath);
        beneath.reset();
    }
    // No camera drew to the screen, so it still needs its black.
    if (beneath) Clear(AreaOf(kWhole, size), *beneath);
}

void FrameDrawer::DrawScaled(Vec2 size) {
    if (!scaledScreen || scaledScreen->Size() != size) {
        scaledScreen = std::make_unique<RenderTarget>(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    {
        // The binding must end before the picture is drawn, or the scaled screen would be drawn
        // into itself.
        const FramebufferBinding binding(scaledScreen->Framebuffer());
        DrawScreenCameras(size, scaledScreen.get());
    }
    DrawPicture(*scaledScreen, kWhole, Screen::Size(), AreaOf(kWhole, Screen::Size()));
}

void FrameDrawer::DrawStack(const Camera& base, Vec2 size, bool opaque, RenderTarget* into,
                            std::optional<Color> beneath) {
    const PixelArea viewport = AreaOf(base.Viewport(), size);
    const Color background = base.BackgroundColor();
    const bool clears = base.ClearMode() == CameraClear::Color;
    // The colour that the viewport starts from, if its old contents are to be replaced. None means
    // that the camera draws over what is there. On the screen the background is made opaque.
    const std::optional<Color> start = clears ? (opaque ? background.WithAlpha(1) : background) : beneath;
    const SamplePlan plan = PlanFor(base, start.has_value());
    // Remembers the last reason, so the same one is not logged again each frame.
    if (!plan.whyNone.empty() && std::exchange(toldWhyNone, plan.whyNone) != plan.whyNone) {
        Log::Warning(fmt::format("Drawing without multisampling: {}", plan.whyNone));
    }
    const bool sampled = plan.path != SamplePath::Single;
    if (sampled && DrawMultisampled(base, size, plan, start, into)) return;
    // The screen was left uncleared for samples that were then refused.
    if (start && (clears || sampled)) Clear(viewport, *start);
    DrawPasses(base, viewport);
}

void FrameDrawer::DrawPasses(const Camera& base, PixelArea viewport) {
    for (const Camera* camera : WithStack(base)) {
        // Every camera of the stack uses its own matrices but the base's viewport. The size told
        // to drawables comes from PixelRect and so leaves out the render scale, while the viewport
        // includes it.
        DrawPass(camera, camera->ProjectionMatrix() * camera->ViewMatrix(), base.PixelRect().Size(), viewport);
    }
}

SamplePlan FrameDrawer::PlanFor(const Camera& base, bool replaces) {
    if (!base.allowMsaa) return {};
    // Samples that are blended over their destination are resolved into a picture of ours first.
    const ColourFormat destination = replaces ? DrawnColourFormat() : ColourFormat{};
    return ChooseSampling(facts, QualitySettings::CurrentPipeline()->MsaaSamples(), destination);
}

bool FrameDrawer::DrawMultisampled(const Camera& base, Vec2 size, const SamplePlan& plan, std::optional<Color> start,
                                   RenderTarget* into) {
    // The destination may be the screen, the scaled screen or a camera's target, so it is asked of
    // GL and bound again after the resolve.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const auto destination = static_cast<unsigned>(bound);
    const PixelArea viewport = AreaOf(base.Viewport(), size);
    // Samples that replace what the destination holds go straight into it: into its texture with the render-to-texture
    // path, else through a blit, which resolves only between equal rectangles, so that the samples reach from the
    // origin to the viewport's far corner. Others become a picture of the viewport, drawn over the destination.
    const bool straight = start && (plan.path == SamplePath::Renderbuffers || into);
    // For a 200 x 100 viewport at (100, 50), straight samples need a 300 x 150 buffer, while a
    // separate picture needs just 200 x 100 from the origin.
    const PixelArea drawn = straight ? viewport : PixelArea{0, 0, viewport.width, viewport.height};
    RenderTarget* picture = straight ? nullptr : &Picture(drawn.width, drawn.height);
    MultisampleTarget::Shape shape{.path = plan.path,
                                   .width = drawn.x + drawn.width,
                                   .height = drawn.y + drawn.height,
                                   .samples = plan.samples,
                                   .colour = picture ? ColourFormat{} : DrawnColourFormat()};
    if (plan.path == SamplePath::IntoTexture) {
        RenderTarget& texture = picture ? *picture : *into;
        // The samples attach to the texture itself, so the shape takes the size of the whole
        // texture, not of the viewport.
        shape = {.path = plan.path,
                 .width = texture.Width(),
                 .height = texture.Height(),
                 .samples = plan.samples,
                 .texture = texture.ColourTexture()};
    }
    // Nothing has been drawn or cleared yet, so the caller can still draw the stack plainly.
    if (!Prepare(shape)) return false;
    multisampledThisFrame = true;

    {
        const FramebufferBinding binding(multisampled->Framebuffer());
        // Without a starting colour the samples begin transparent, so the picture covers the
        // destination only where something was drawn.
        Clear(drawn, start.value_or(Color::Clear()));
        DrawPasses(base, drawn);
        if (plan.path == SamplePath::IntoTexture) multisampled->DiscardDepth();
    }
    if (plan.path == SamplePath::Renderbuffers) {
        const Stopwatch stopwatch(glSeconds);
        multisampled->ResolveInto(picture ? picture->Framebuffer() : destination, drawn);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
    }
    if (picture) DrawPicture(*picture, kWhole, size, viewport);
    AwaitSoftwareDriver();
    return true;
}

bool FrameDrawer::Prepare(const MultisampleTarget::Shape& shape) {
    if (multisampled && multisampled->GetShape() == shape) return true;
    // The old buffers are released before new ones are made, so both are never held at once.
    multisampled.reset();
    // Spares asking the driver again each frame for the shape it last refused; a different shape
    // is still tried.
    if (refused == shape) return false;
    if (shape.path == SamplePath::IntoTexture) {
        multisampled.emplace(shape, *renderToTexture);
    } else {
        multisampled.emplace(shape, facts.IsSoftwareRasterizer());
    }
    if (multisampled->IsComplete()) return true;
    multisampled.reset();
    refused = shape;
    Log::Warning(fmt::format("Drawing without multisampling: the driver refused {} samples of {} x {}", shape.samples,
                             shape.width, shape.height));
    return false;
}

// Made anew whenever the size differs, so cameras with viewports of different sizes replace each
// other's picture.
RenderTarget& FrameDrawer::Picture(int width, int height) {
    if (!resolved || resolved->Size() != Vec2(width, height)) resolved = std::make_unique<RenderTarget>(width, height);
    return *resolved;
}

void FrameDrawer::AwaitSoftwareDriver() {
    if (!facts.IsSoftwareRasterizer()) return;
    // The wait is counted as GL time, along with clears, resolves and submissions.
    const Stopwatch stopwatch(glSeconds);
    FinishDrawing();
}

void FrameDrawer::DrawPicture(RenderTarget& picture, const Rect& share, Vec2 size, PixelArea viewport) {
    batcher.GetRecording().BeginPass(size);
    batcher.GetRecording().BeginDrawable(Mat4(1));
    // With identity matrices, the rectangle from -1 to 1 is all of clip space and so fills the
    // viewport.
    batcher.DrawRect({-1, -1, 2, 2}, share, Mat4(1), {.texture = &picture});
    Submit(viewport);
}

void FrameDrawer::DrawPass(const Camera* camera, const Mat4& viewProjection, Vec2 size, PixelArea viewport) {
    Batcher::Recording& pass = batcher.GetRecording();
    pass.BeginPass(size);
    for (const OrderedDrawable& entry : DrawablesOf(camera)) {
        // Sets the matrix afresh for each drawable, so one that changed it does not affect the
        // next.
        pass.BeginDrawable(viewProjection);
        Guard("Draw()", [&] { entry.drawable->Draw(batcher); });
    }
    Submit(viewport);
}

void FrameDrawer::Clear(PixelArea area, Color color) {
    const Stopwatch stopwatch(glSeconds);
    // A custom draw may have left GL state changed, so it is reset before clearing.
    ResetGlState();
    ClearArea(area, color);
}

void FrameDrawer::Submit(PixelArea viewport) {
    const Stopwatch stopwatch(glSeconds);
    // Adds to a running count, since one frame submits many passes.
    drawCalls += backend.Submit(batcher.GetRecording(), viewport);
}

}  // namespace Kiln
