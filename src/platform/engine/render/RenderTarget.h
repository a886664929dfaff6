#pragma once

#include "platform/engine/render/Texture.h"

namespace Kiln {

/// A texture that a camera draws into, with depth and stencil. It starts clear, and stays so without a GL context.
class RenderTarget : public Texture {
public:
    /// Throws for a size out of range; a side of 0 becomes 1.
    RenderTarget(int width, int height);

    /// The pixels of `area` (from the bottom left, fractions dropped); clear where it lies outside.
    Bitmap Read(const Rect& area);
    void Clear(Color color);

    /// While drawing: its framebuffer object, made on first use.
    unsigned Framebuffer();
    /// While drawing: its colour texture, made on first use.
    unsigned ColourTexture();

private:
    GlName framebuffer;
    GlName depthAndStencil;
};

}  // namespace Kiln
