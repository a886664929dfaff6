#include "platform/engine/render/MultisampleTarget.h"

#include <GLES3/gl3.h>

namespace Kiln {
namespace {

void AllocateStorage(const GlName& buffer, int samples, GLenum format, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
}

}  // namespace

MultisampleTarget::MultisampleTarget(int width, int height, int samples, bool withAlpha)
    : width(width), height(height), samples(samples), withAlpha(withAlpha) {
    AllocateStorage(colour, samples, withAlpha ? GL_RGBA8 : GL_RGB8, width, height);
    AllocateStorage(depthAndStencil, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const FramebufferBinding binding(framebuffer.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthAndStencil.Id());
}

MultisampleTarget::~MultisampleTarget() {
    FinishDrawing();
}

int MultisampleTarget::MostSamples() {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return most;
}

bool MultisampleTarget::DrawnFramebufferHasAlpha() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, bound == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &bits);
    return bits > 0;
}

bool MultisampleTarget::Fits(int wantedWidth, int wantedHeight, int wantedSamples, bool wantsAlpha) const {
    return width == wantedWidth && height == wantedHeight && samples == wantedSamples && withAlpha == wantsAlpha;
}

void MultisampleTarget::ResolveInto(unsigned destination, PixelArea area) const {
    // The scissor test and the colour mask apply to a blit as to drawing.
    ResetGlState();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    const int right = area.x + area.width;
    const int top = area.y + area.height;
    glBlitFramebuffer(area.x, area.y, right, top, area.x, area.y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

}  // namespace Kiln
