/*
 * Produces textures from the screen, from part of the active render target or from a single
 * camera, and can stamp a logo on a copy of one. Screen captures run as routines that wait for the
 * end of the frame, whereas a camera capture renders and calls back at once. Without a callback no
 * texture is made, since nobody would own it.
 */
#include "framework/ui/ScreenShotTool.h"

#include "platform/base/PerModule.h"
#include "platform/engine/render/Graphics.h"

namespace KavriFramework {
namespace {

PerModule<Ref<ScreenShotTool>> instance;

/// Points a camera, and reading, at a render target of its own for as long as it lives.
class OffScreenView {
public:
    OffScreenView(Ref<Camera> viewer, Vec2 size)
        : camera(std::move(viewer)), target(New<RenderTarget>(static_cast<int>(size.x), static_cast<int>(size.y))) {
        camera->SetTargetTexture(target);
        Graphics::SetActiveTarget(target);
    }
    OffScreenView(const OffScreenView&) = delete;
    OffScreenView& operator=(const OffScreenView&) = delete;
    // Camera and reading are detached before the target is destroyed, so neither is left pointing
    // at it. The camera is looked up again because it may be gone by now.
    ~OffScreenView() {
        if (Camera* present = camera.Get()) present->SetTargetTexture(nullptr);
        Graphics::SetActiveTarget(nullptr);
        Destroy(target);
    }

private:
    Ref<Camera> camera;
    Ref<RenderTarget> target;
};

Ref<Texture> RenderToTexture(const Ref<Camera>& camera, Rect rect) {
    const OffScreenView view(camera, rect.Size());
    camera->Render();
    // The pixels are read before `view` is destroyed, while its target is still the active one.
    return ScreenShotTool::ReadPixelsToTexture2D(rect);
}

}  // namespace

Ref<ScreenShotTool> ScreenShotTool::Instance() {
    // The stored reference can still lead to a tool whose object is being destroyed, so that case
    // also makes a new one.
    if (!*instance || (*instance)->Host().IsDestroying()) {
        *instance = SceneObject::Create("ScreenShotTool")->AddComponent<ScreenShotTool>();
    }
    return *instance;
}

void ScreenShotTool::CaptureScreen(Callback onCompleteCallback) {
    StartRoutine(CaptureAtFrameEnd(std::nullopt, std::move(onCompleteCallback)));
}

void ScreenShotTool::CaptureByReadPixels(Rect rect, Callback onCompleteCallback) {
    StartRoutine(CaptureAtFrameEnd(rect, std::move(onCompleteCallback)));
}

void ScreenShotTool::CaptureCamera(const Ref<Camera>& camera, Rect rect, const Callback& onCompleteCallback) {
    if (onCompleteCallback) onCompleteCallback(RenderToTexture(camera, rect));
}

Ref<Texture> ScreenShotTool::AddLogoToCapture(const Ref<Texture>& oldTexture, const Ref<Texture>& logo,
                                              Vec2 logoPosition, Vec2 logoSize) {
    const Ref<Texture> stamped = New<Texture>(oldTexture->CopyPixels(), TextureFormat::RGBA32);
    const Bitmap logoPixels = logo->CopyPixels();
    // The distance between neighbouring logo pixels in the result. A logo 100 pixels wide drawn at
    // 50 gives 0.5, so from position 0 columns 0 and 1 both land on column 0 and the later one
    // wins.
    const Vec2 step = logoSize / Vec2(logoPixels.Width(), logoPixels.Height());
    const Rect inside = Rect::FromCorners({}, stamped->Size());
    for (int row = 0; row < logoPixels.Height(); ++row) {
        for (int column = 0; column < logoPixels.Width(); ++column) {
            // Bitmap rows are taken from the last to the first while the target row rises.
            const Color pixel = logoPixels.At(column, logoPixels.Height() - 1 - row).ToColor();
            const Vec2 at = glm::trunc(logoPosition + step * Vec2(column, row));
            // The bounds test keeps `SetPixel` to coordinates within the texture, so a logo may
            // hang over an edge.
            if (pixel.a > 0 && inside.Contains(at))
                stamped->SetPixel(static_cast<int>(at.x), static_cast<int>(at.y), pixel);
        }
    }
    stamped->Apply();
    return stamped;
}

Ref<Texture> ScreenShotTool::ReadPixelsToTexture2D(Rect rect) {
    return New<Texture>(Graphics::ReadPixels(rect), TextureFormat::RGB24);
}

Task<> ScreenShotTool::CaptureAtFrameEnd(std::optional<Rect> rect, Callback onCompleteCallback) {
    co_await EndOfFrame();
    if (!onCompleteCallback) co_return;
    onCompleteCallback(rect ? ReadPixelsToTexture2D(*rect) : New<Texture>(Graphics::CaptureScreen()));
}

}  // namespace KavriFramework
