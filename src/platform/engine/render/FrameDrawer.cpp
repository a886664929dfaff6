#include "platform/engine/render/FrameDrawer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/Guard.h"
#include "platform/engine/render/QualitySettings.h"

namespace Kiln {
namespace {

/// How far the overlay pass sees in front of and behind the screen, in pixels; things may be turned out of it.
constexpr float kOverlayDepth = 10000;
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

PixelArea AreaOf(const Rect& share, Vec2 size) {
    return PixelArea::Truncate(Rect::FromCorners(glm::round(share.Min() * size), glm::round(share.Max() * size)));
}

}  // namespace

std::vector<const Camera*> BaseCameras() {
    std::vector<const Camera*> cameras;
    for (const Camera* camera : Camera::All()) {
        if (camera->RenderType() == CameraRenderType::Base) cameras.push_back(camera);
    }
    std::ranges::stable_sort(cameras, {}, &Camera::Depth);
    return cameras;
}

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

void FrameDrawer::DrawScreen() {
    multisampledThisFrame = false;
    for (const Camera* camera : BaseCameras()) {
        if (camera->TargetTexture()) DrawOffScreen(*camera);
    }

    const Vec2 size = Screen::Size();
    const float scale = QualitySettings::CurrentPipeline()->RenderScale();
    if (scale == 1) {
        scaledScreen.reset();
        DrawScreenCameras(size);
    } else {
        DrawScaled(glm::clamp(glm::round(size * scale), 1.0f, static_cast<float>(kMaxPictureSide)));
    }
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
    DrawStack(camera, target.Size(), false);
}

void FrameDrawer::DrawScreenCameras(Vec2 size) {
    // The screen starts black. A first camera that fills it with samples starts them black and resolves them over all
    // of it, so the screen is not cleared for it: a software driver would hand the clear to its threads when the
    // framebuffers change, while this thread goes on.
    std::optional<Color> beneath = Color::Black();
    for (const Camera* camera : BaseCameras()) {
        if (camera->TargetTexture()) continue;
        if (beneath && (SamplesFor(*camera) == 1 || camera->Viewport() != kWhole))
            Clear(AreaOf(kWhole, size), *beneath);
        DrawStack(*camera, size, true, beneath);
        beneath.reset();
    }
    if (beneath) Clear(AreaOf(kWhole, size), *beneath);
}

void FrameDrawer::DrawScaled(Vec2 size) {
    if (!scaledScreen || scaledScreen->Size() != size) {
        scaledScreen = std::make_unique<RenderTarget>(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    {
        const FramebufferBinding binding(scaledScreen->Framebuffer());
        DrawScreenCameras(size);
    }
    DrawPicture(*scaledScreen, kWhole, Screen::Size(), AreaOf(kWhole, Screen::Size()));
}

void FrameDrawer::DrawStack(const Camera& base, Vec2 size, bool opaque, std::optional<Color> beneath) {
    const PixelArea viewport = AreaOf(base.Viewport(), size);
    const Color background = base.BackgroundColor();
    const bool clears = base.ClearMode() == CameraClear::Color;
    if (const int samples = SamplesFor(base); samples > 1) {
        return DrawMultisampled(base, size, samples,
                                clears ? (opaque ? background.WithAlpha(1) : background) : beneath);
    }
    if (clears) Clear(viewport, opaque ? background.WithAlpha(1) : background);
    DrawPasses(base, viewport);
}

void FrameDrawer::DrawPasses(const Camera& base, PixelArea viewport) {
    for (const Camera* camera : WithStack(base)) {
        DrawPass(camera, camera->ProjectionMatrix() * camera->ViewMatrix(), base.PixelRect().Size(), viewport);
    }
}

int FrameDrawer::SamplesFor(const Camera& base) const {
    if (!base.allowMsaa) return 1;
    return std::min(QualitySettings::CurrentPipeline()->MsaaSamples(), mostSamples);
}

void FrameDrawer::DrawMultisampled(const Camera& base, Vec2 size, int samples, std::optional<Color> start) {
    GLint destination = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &destination);
    const auto width = static_cast<int>(size.x);
    const auto height = static_cast<int>(size.y);
    // A resolve keeps the format, so the samples have the destination's, or alpha to blend by.
    const bool withAlpha = !start || MultisampleTarget::DrawnFramebufferHasAlpha();
    if (!multisampled || !multisampled->Fits(width, height, samples, withAlpha)) {
        multisampled.reset();
        multisampled.emplace(width, height, samples, withAlpha);
    }
    multisampledThisFrame = true;

    const PixelArea viewport = AreaOf(base.Viewport(), size);
    {
        const FramebufferBinding binding(multisampled->Framebuffer());
        Clear(viewport, start.value_or(Color::Clear()));
        DrawPasses(base, viewport);
    }
    if (start) return Resolve(static_cast<unsigned>(destination), viewport);

    if (!resolved || resolved->Size() != size) resolved = std::make_unique<RenderTarget>(width, height);
    Resolve(resolved->Framebuffer(), viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(destination));
    const Rect share{viewport.x / size.x, viewport.y / size.y, viewport.width / size.x, viewport.height / size.y};
    DrawPicture(*resolved, share, size, viewport);
}

void FrameDrawer::Resolve(unsigned destination, PixelArea viewport) {
    const Stopwatch stopwatch(glSeconds);
    multisampled->ResolveInto(destination, viewport);
    // A software driver resolves on threads of its own, which would take the processor from the passes that follow;
    // on a graphics processor, the wait costs only the overlap with those light passes.
    FinishDrawing();
}

void FrameDrawer::DrawPicture(RenderTarget& picture, const Rect& share, Vec2 size, PixelArea viewport) {
    batcher.GetRecording().BeginPass(size);
    batcher.GetRecording().BeginDrawable(Mat4(1));
    batcher.DrawRect({-1, -1, 2, 2}, share, Mat4(1), {.texture = &picture});
    Submit(viewport);
}

void FrameDrawer::DrawPass(const Camera* camera, const Mat4& viewProjection, Vec2 size, PixelArea viewport) {
    Batcher::Recording& pass = batcher.GetRecording();
    pass.BeginPass(size);
    for (const OrderedDrawable& entry : DrawablesOf(camera)) {
        pass.BeginDrawable(viewProjection);
        Guard("Draw()", [&] { entry.drawable->Draw(batcher); });
    }
    Submit(viewport);
}

void FrameDrawer::Clear(PixelArea area, Color color) {
    const Stopwatch stopwatch(glSeconds);
    ResetGlState();
    ClearArea(area, color);
}

void FrameDrawer::Submit(PixelArea viewport) {
    const Stopwatch stopwatch(glSeconds);
    drawCalls += backend.Submit(batcher.GetRecording(), viewport);
}

}  // namespace Kiln
