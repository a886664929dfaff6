#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/GlBackend.h"
#include "platform/engine/render/MultisampleTarget.h"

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
    /// `beneath` is the one colour that the bound framebuffer holds, if it is known to hold only that.
    void DrawStack(const Camera& base, Vec2 size, bool opaque, std::optional<Color> beneath = std::nullopt);
    void DrawPasses(const Camera& base, PixelArea viewport);
    /// Draws the stack into `multisampled` and resolves it into the bound framebuffer. Without `start` the samples
    /// start clear and the result is blended over what the framebuffer holds.
    void DrawMultisampled(const Camera& base, Vec2 size, int samples, std::optional<Color> start);
    int SamplesFor(const Camera& base) const;
    void Resolve(unsigned destination, PixelArea viewport);
    /// Blends the `share` of a picture over `viewport` of the bound framebuffer.
    void DrawPicture(RenderTarget& picture, const Rect& share, Vec2 size, PixelArea viewport);
    void DrawPass(const Camera* camera, const Mat4& viewProjection, Vec2 size, PixelArea viewport);
    void Clear(PixelArea area, Color color);
    void Submit(PixelArea viewport);

    Batcher batcher;
    GlBackend backend;
    std::unique_ptr<RenderTarget> scaledScreen;
    /// Kept from frame to frame while a camera draws with more than one sample.
    std::optional<MultisampleTarget> multisampled;
    /// For blending a stack that was drawn multisampled over what lies beneath it.
    std::unique_ptr<RenderTarget> resolved;
    bool multisampledThisFrame = false;
    int mostSamples = MultisampleTarget::MostSamples();
};

}  // namespace Kiln
