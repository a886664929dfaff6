#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/render/GlFacts.h"
#include "platform/engine/render/GlName.h"
#include "platform/engine/render/GlState.h"

namespace Kiln {

/// How a camera's samples are drawn and resolved (see "Multisampling" in docs/drawing.md).
enum class SamplePath {
    /// One sample to a pixel: the camera draws as any other.
    Single,
    /// Into a texture attachment that has samples of its own, through a render-to-texture extension. A tiled graphics
    /// processor keeps the samples in tile memory and resolves each tile as it writes it out: no sample is kept in
    /// memory, and nothing is blitted.
    IntoTexture,
    /// Into renderbuffers with samples, which a blit resolves.
    Renderbuffers,
};

/// The extension that offers the render-to-texture path.
enum class SampleExtension { None, Ext, Img };

struct SamplePlan {
    bool operator==(const SamplePlan&) const = default;

    SamplePath path = SamplePath::Single;
    int samples = 1;
    SampleExtension extension = SampleExtension::None;
    /// Why a plan that was asked for samples has none; empty otherwise.
    std::string_view whyNone;
};

/// The render-to-texture extension that the context offers, the EXT one before the IMG one.
SampleExtension OfferedRenderToTexture(const GlFacts& facts);

/// For `asked` samples to a pixel, drawn for a framebuffer whose colour is `destination`. Never more samples than the
/// path offers; a render-to-texture extension comes first, since it costs no memory and no blit.
SamplePlan ChooseSampling(const GlFacts& facts, int asked, const ColourFormat& destination);

/// The entry points of a render-to-texture extension, which are not in the core library.
struct RenderToTexture {
    using AttachTexture = void (*)(unsigned target, unsigned attachment, unsigned textureTarget, unsigned texture,
                                   int level, int samples);
    using Storage = void (*)(unsigned target, int samples, unsigned format, int width, int height);

    /// None when the context does not hand them out.
    static std::optional<RenderToTexture> Find(SampleExtension extension);

    AttachTexture attachTexture;
    Storage storage;
};

/// The samples that a camera's stack draws into, with depth and stencil. Needs the GL context for its whole life. Main
/// thread only.
class MultisampleTarget {
public:
    /// What it was made for; a camera that needs another shape makes a new one.
    struct Shape {
        bool operator==(const Shape&) const = default;

        SamplePath path = SamplePath::Renderbuffers;
        int width = 0, height = 0, samples = 1;
        /// The colour of the samples, which a blit must find in its destination.
        ColourFormat colour;
        /// The texture that the samples resolve into on the render-to-texture path.
        unsigned texture = 0;
    };

    /// Renderbuffers of `shape.samples` for a blit to resolve. Waits for the drawing that used it before it goes when
    /// `waitsWhenGone`: the software driver lets go of the buffers of a pass that was still under way only when it
    /// reuses that pass's slot, which the drawing without them may never do.
    MultisampleTarget(const Shape& shape, bool waitsWhenGone);
    /// Samples attached to `shape.texture` (level 0, of at least this size) through `calls`; only depth and stencil
    /// have a renderbuffer, which a tiled processor keeps in tile memory too.
    MultisampleTarget(const Shape& shape, const RenderToTexture& calls);
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;
    ~MultisampleTarget();

    const Shape& GetShape() const { return shape; }
    unsigned Framebuffer() const { return framebuffer.Id(); }
    /// Whether the driver took the buffers: it may refuse their size, format or samples.
    bool IsComplete() const;

    /// Averages the samples of `area` into the same area of `destination`, which has this colour format, and lets go of
    /// the samples' contents. Leaves `destination` bound.
    void ResolveInto(unsigned destination, PixelArea area) const;
    /// Lets go of depth and stencil, which nothing reads once drawn: a tiled processor then writes none of them out.
    void DiscardDepth() const;

private:
    Shape shape;
    bool waitsWhenGone = false;
    GlName colour;
    GlName depthAndStencil{GlName::Kind::Renderbuffer};
    GlName framebuffer{GlName::Kind::Framebuffer};
};

}  // namespace Kiln
