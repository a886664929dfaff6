#pragma once

#include "platform/engine/render/GlName.h"
#include "platform/engine/render/GlState.h"

namespace Kiln {

/// Multisampled colour, depth and stencil that a camera's stack draws into, to be resolved into the target that the
/// stack would have drawn into. Needs the GL context for its whole life. Main thread only.
class MultisampleTarget {
public:
    /// `samples` is what is asked for, at most `MostSamples`; the driver may give more. Its colour has an alpha
    /// channel when `withAlpha`, since a resolve needs the format of the colour that it goes into.
    MultisampleTarget(int width, int height, int samples, bool withAlpha);
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;
    /// Waits for the drawing that used it: the software driver lets go of the buffers of a pass that was still
    /// under way only when it reuses that pass's slot, which the drawing without them may never do.
    ~MultisampleTarget();

    /// The most samples that a colour buffer can have in the current context; 0 or 1 when it has no multisampling.
    static int MostSamples();
    /// Whether the framebuffer that is bound for drawing has an alpha channel.
    static bool DrawnFramebufferHasAlpha();

    bool Fits(int width, int height, int samples, bool withAlpha) const;
    unsigned Framebuffer() const { return framebuffer.Id(); }

    /// Averages the samples of `area` into the same area of `destination`, which must have this size or more and
    /// this colour format. Leaves `destination` bound.
    void ResolveInto(unsigned destination, PixelArea area) const;

private:
    int width;
    int height;
    int samples;
    bool withAlpha;
    GlName colour{GlName::Kind::Renderbuffer};
    GlName depthAndStencil{GlName::Kind::Renderbuffer};
    GlName framebuffer{GlName::Kind::Framebuffer};
};

}  // namespace Kiln
