#pragma once

#include <memory>
#include <optional>
#include <string_view>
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
    FrameDrawer();

    /// Into the bound framebuffer, which has the screen's size.
    void DrawScreen();
    /// Into the camera's target texture.
    void DrawOffScreen(const Camera& camera);

    /// Waits for the GPU on the software driver alone (see `FinishDrawing`), whose threads would otherwise take the
    /// processor from the passes that follow, or keep what a pass drawn only now and then used. A hardware driver
    /// orders the passes itself, and a wait would only keep the processor from the next frame.
    void AwaitSoftwareDriver();

    int drawCalls = 0;
    double glSeconds = 0;

private:
    /// `into` is the texture of the bound framebuffer, if it is one of ours.
    void DrawScreenCameras(Vec2 size, RenderTarget* into);
    void DrawScaled(Vec2 size);
    /// `beneath` is the one colour that the bound framebuffer holds, if it is known to hold only that.
    void DrawStack(const Camera& base, Vec2 size, bool opaque, RenderTarget* into,
                   std::optional<Color> beneath = std::nullopt);
    void DrawPasses(const Camera& base, PixelArea viewport);
    /// How `base` draws with the samples that it asks for into the bound framebuffer.
    SamplePlan PlanFor(const Camera& base, bool replaces);
    /// Draws the stack with samples and resolves them into the bound framebuffer. Without `start` the samples start
    /// clear and the result is blended over what the framebuffer holds. False, after one log line, when the driver
    /// refused the buffers: the stack is then to be drawn without samples.
    bool DrawMultisampled(const Camera& base, Vec2 size, const SamplePlan& plan, std::optional<Color> start,
                          RenderTarget* into);
    /// Keeps `multisampled` of that shape; false when the driver refuses it.
    bool Prepare(const MultisampleTarget::Shape& shape);
    /// The picture of a stack that is drawn over its destination, of that size.
    RenderTarget& Picture(int width, int height);
    /// Blends the `share` of a picture over `viewport` of the bound framebuffer.
    void DrawPicture(RenderTarget& picture, const Rect& share, Vec2 size, PixelArea viewport);
    void DrawPass(const Camera* camera, const Mat4& viewProjection, Vec2 size, PixelArea viewport);
    void Clear(PixelArea area, Color color);
    void Submit(PixelArea viewport);

    Batcher batcher;
    GlBackend backend;
    /// Without the extension whose entry points the context does not hand out.
    GlFacts facts;
    std::optional<RenderToTexture> renderToTexture;
    std::unique_ptr<RenderTarget> scaledScreen;
    /// Kept from frame to frame while a camera draws with more than one sample.
    std::optional<MultisampleTarget> multisampled;
    /// The last shape that the driver refused, which is not asked for again.
    std::optional<MultisampleTarget::Shape> refused;
    /// For a stack drawn with samples that is then drawn over its destination.
    std::unique_ptr<RenderTarget> resolved;
    bool multisampledThisFrame = false;
    /// Said once, until the reason changes.
    std::string_view toldWhyNone;
};

}  // namespace Kiln
