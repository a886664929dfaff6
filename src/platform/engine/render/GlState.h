#pragma once

#include "platform/engine/render/Bitmap.h"

namespace Kiln {

/// Binds a framebuffer for as long as it lives, and then the ones that were bound before.
class FramebufferBinding {
public:
    explicit FramebufferBinding(unsigned framebuffer);
    FramebufferBinding(const FramebufferBinding&) = delete;
    FramebufferBinding& operator=(const FramebufferBinding&) = delete;
    ~FramebufferBinding();

private:
    int formerDraw = 0;
    int formerRead = 0;
};

/// A rectangle of whole pixels, from the bottom left.
struct PixelArea {
    /// Drops fractions, and limits what is absurdly large or not a number.
    static PixelArea Truncate(const Rect& rect);

    int x = 0, y = 0, width = 0, height = 0;
};

/// Puts the context, whatever the host left in it, into the state that all drawing starts from: premultiplied
/// blending, all channels written, and no tests or culling.
void ResetGlState();

/// Waits until the context has finished all that it was given. Call it before a pass into a render target that is
/// drawn only now and then. The software driver keeps what a pass used (its target and its textures) until it reuses
/// that pass's slot, and a pass that begins while the last one is still being rasterised takes a slot of its own,
/// which the steady drawing of the screen then never reuses: what a capture drew would stay resident for good.
void FinishDrawing();

/// These act on the bound framebuffer.
void ClearArea(PixelArea area, Color color);
Bitmap ReadFramebuffer(int width, int height);

}  // namespace Kiln
