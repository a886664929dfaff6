/*
 * Decides how a camera gets its samples and holds the framebuffer they are drawn into.
 * ChooseSampling yields a plan from what the context offers, and RenderToTexture::Find fetches the
 * calls that the texture path needs. Each path has its own constructor, after which IsComplete
 * tells whether the driver accepted the result. Samples in renderbuffers reach their destination
 * through ResolveInto; on the texture path the extension resolves them itself.
 */
#include "platform/engine/render/MultisampleTarget.h"

// No X11 header: its macros clash with our names.
#define EGL_NO_X11
#include <EGL/egl.h>

#include <GLES3/gl3.h>
// After the core header, whose types it uses.
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <type_traits>

namespace Kiln {
namespace {

// The header spells these pointer types without the GL headers. They must match exactly, because
// Find casts a bare address to them and a differing signature would go unnoticed until the call.
static_assert(std::is_same_v<RenderToTexture::AttachTexture, PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>);
static_assert(std::is_same_v<RenderToTexture::Storage, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>);

constexpr std::string_view kNoMultisampling = "the context offers no multisampling";
constexpr std::string_view kUnresolvableColour = "a blit cannot resolve samples into the screen's colour format";

/// A blit resolves only into the format of the samples, and the samples are 8 bits a channel, with linear colour.
bool TakesAResolve(const ColourFormat& destination) {
    return destination.red == 8 && destination.green == 8 && destination.blue == 8 && !destination.srgb;
}

// EGL may return an address even for a function the context does not support, so a result that is
// not null proves nothing; support is read from GlFacts.
template <class Call>
Call Find(const char* name) {
    return reinterpret_cast<Call>(eglGetProcAddress(name));
}

// Leaves the buffer bound; the caller unbinds.
void AllocateStorage(const GlName& buffer, int samples, GLenum format, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
}

}  // namespace

SampleExtension OfferedRenderToTexture(const GlFacts& facts) {
    if (facts.Has(kRenderToTextureExt)) return SampleExtension::Ext;
    if (facts.Has(kRenderToTextureImg)) return SampleExtension::Img;
    return SampleExtension::None;
}

// Asked for 8 where renderbuffers offer 4 and there is no extension, it plans 4 in renderbuffers.
// An extension that offers just one sample falls through to that path too. The destination's
// format matters only there, as nothing is blitted on the texture path. Asking for 1 or less
// returns the plain plan without a reason.
SamplePlan ChooseSampling(const GlFacts& facts, int asked, const ColourFormat& destination) {
    if (asked <= 1) return {};
    if (const SampleExtension extension = OfferedRenderToTexture(facts); extension != SampleExtension::None) {
        if (const int samples = std::min(asked, facts.mostTextureSamples); samples > 1) {
            return {.path = SamplePath::IntoTexture, .samples = samples, .extension = extension};
        }
    }
    const int samples = std::min(asked, facts.mostSamples);
    if (samples <= 1) return {.whyNone = kNoMultisampling};
    if (!TakesAResolve(destination)) return {.whyNone = kUnresolvableColour};
    return {.path = SamplePath::Renderbuffers, .samples = samples};
}

std::optional<RenderToTexture> RenderToTexture::Find(SampleExtension extension) {
    RenderToTexture calls{};
    if (extension == SampleExtension::Ext) {
        // Qualified, since a bare Find would name this member function.
        calls = {Kiln::Find<AttachTexture>("glFramebufferTexture2DMultisampleEXT"),
                 Kiln::Find<Storage>("glRenderbufferStorageMultisampleEXT")};
    } else if (extension == SampleExtension::Img) {
        calls = {Kiln::Find<AttachTexture>("glFramebufferTexture2DMultisampleIMG"),
                 Kiln::Find<Storage>("glRenderbufferStorageMultisampleIMG")};
    }
    // Also the way out for SampleExtension::None, which leaves both pointers null. One call
    // without the other is of no use.
    if (!calls.attachTexture || !calls.storage) return std::nullopt;
    return calls;
}

MultisampleTarget::MultisampleTarget(const Shape& shape, bool waitsWhenGone)
    : shape(shape), waitsWhenGone(waitsWhenGone), colour(GlName::Kind::Renderbuffer) {
    // Follows the destination's alpha, because a resolving blit demands the same format on both
    // sides.
    const GLenum format = shape.colour.alpha > 0 ? GL_RGBA8 : GL_RGB8;
    AllocateStorage(colour, shape.samples, format, shape.width, shape.height);
    AllocateStorage(depthAndStencil, shape.samples, GL_DEPTH24_STENCIL8, shape.width, shape.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const FramebufferBinding binding(framebuffer.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthAndStencil.Id());
}

MultisampleTarget::MultisampleTarget(const Shape& shape, const RenderToTexture& calls) : shape(shape) {
    glBindRenderbuffer(GL_RENDERBUFFER, depthAndStencil.Id());
    // Depth gets the same number of samples as the colour attachment below; with differing counts
    // the framebuffer would be incomplete.
    calls.storage(GL_RENDERBUFFER, shape.samples, GL_DEPTH24_STENCIL8, shape.width, shape.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const FramebufferBinding binding(framebuffer.Id());
    calls.attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shape.texture, 0, shape.samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthAndStencil.Id());
}

MultisampleTarget::~MultisampleTarget() {
    // The body runs before the members are destroyed, so the wait is over before any buffer is let
    // go.
    if (waitsWhenGone) FinishDrawing();
}

bool MultisampleTarget::IsComplete() const {
    const FramebufferBinding binding(framebuffer.Id());
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void MultisampleTarget::ResolveInto(unsigned destination, PixelArea area) const {
    // The scissor test and the colour mask apply to a blit as to drawing.
    ResetGlState();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    const int right = area.x + area.width;
    const int top = area.y + area.height;
    // The blit takes corners, not sizes: x 10 and width 100 give 10 and 110. Both rectangles are
    // the same because OpenGL ES refuses to resolve samples into a shifted or scaled one.
    glBlitFramebuffer(area.x, area.y, right, top, area.x, area.y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const GLenum resolved[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    // Must follow the blit, which still reads the colour. It drops the contents of the whole
    // framebuffer, including samples outside `area`.
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, std::size(resolved), resolved);
    // Sets the read and the draw binding together, so later reads no longer come from the samples.
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

// Belongs after the last drawing that tests depth or stencil. Colour is left alone.
void MultisampleTarget::DiscardDepth() const {
    const GLenum drawn[] = {GL_DEPTH_STENCIL_ATTACHMENT};
    const FramebufferBinding binding(framebuffer.Id());
    glInvalidateFramebuffer(GL_FRAMEBUFFER, std::size(drawn), drawn);
}

}  // namespace Kiln
