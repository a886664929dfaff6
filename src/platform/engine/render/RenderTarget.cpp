/*
 * Gives a texture a framebuffer that is built on first need and then reused for clearing and for
 * reading pixels back. Without graphics, reading returns the untouched bitmap and clearing does
 * nothing.
 */
#include "platform/engine/render/RenderTarget.h"

#include <GLES3/gl3.h>

#include "platform/engine/render/GlState.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {

RenderTarget::RenderTarget(int width, int height) : Texture(OnlyInContext{}, width, height) {}

Bitmap RenderTarget::Read(const Rect& area) {
    const PixelArea wanted = PixelArea::Truncate(area);
    Bitmap part(wanted.width, wanted.height);
    if (!Screen::HasGraphics()) return part;
    const FramebufferBinding binding(Framebuffer());
    // The area counts from the bottom, bitmap rows from the top. In a target 100 high, an area
    // with y 10 and height 20 gives 10 + 20 - 100 = -70, so row 70 from the top lands on row 0.
    part.Paste(ReadFramebuffer(Width(), Height()), -wanted.x, wanted.y + wanted.height - Height());
    return part;
}

void RenderTarget::Clear(Color color) {
    if (!Screen::HasGraphics()) return;
    const FramebufferBinding binding(Framebuffer());
    ResetGlState();
    ClearArea({0, 0, Width(), Height()}, color);
    Screen::RequestRedraw();
}

unsigned RenderTarget::ColourTexture() {
    Bind(0);
    return GlId();
}

unsigned RenderTarget::Framebuffer() {
    if (framebuffer) return framebuffer.Id();
    Bind(0);
    depthAndStencil = GlName(GlName::Kind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthAndStencil.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());

    framebuffer = GlName(GlName::Kind::Framebuffer);
    const FramebufferBinding binding(framebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GlId(), 0);
    // The packed format lets one renderbuffer serve as both depth and stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthAndStencil.Id());
    return framebuffer.Id();
}

}  // namespace Kiln
