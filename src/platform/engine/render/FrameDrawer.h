#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/GlBackend.h"

namespace Kiln {

/// The cameras that draw by themselves, in order.
std::vector<const Camera*> BaseCameras();
/// The camera, and then the overlays that draw with it.
std::vector<const Camera*> WithStack(const Camera& base);

struct OrderedDrawable {
    DrawOrder order;
    Drawable* drawable;
};
/// What that camera draws (null: the overlay pass), back to front.
std::vector<OrderedDrawable> DrawablesOf(const Camera* camera);

/// Runs the passes of a picture. Needs the GL context from construction on.
class FrameDrawer {
public:
    /// Into the bound framebuffer, which has the screen's size.
    void DrawScreen();
    /// Into the camera's target texture.
    void DrawOffScreen(const Camera& camera);

    int drawCalls = 0;
    double glSeconds = 0;

private:
    void DrawScreenCameras(Vec2 size);
    void DrawScaled(Vec2 size);
    void DrawStack(const Camera& base, Vec2 size, bool opaque);
    void DrawPass(const Camera* camera, const Mat4& viewProjection, Vec2 size, PixelArea viewport);
    void Clear(PixelArea area, Color color);
    void Submit(PixelArea viewport);

    Batcher batcher;
    GlBackend backend;
    std::unique_ptr<RenderTarget> scaledScreen;
};

}  // namespace Kiln
