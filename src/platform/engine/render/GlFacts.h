#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kiln {

/// The extensions for multisampling into a texture, of which a tiled graphics processor offers one.
inline constexpr std::string_view kRenderToTextureExt = "GL_EXT_multisampled_render_to_texture";
inline constexpr std::string_view kRenderToTextureImg = "GL_IMG_multisampled_render_to_texture";

/// The bits of a framebuffer's colour, and whether it is encoded as sRGB.
struct ColourFormat {
    bool operator==(const ColourFormat&) const = default;

    int red = 8, green = 8, blue = 8, alpha = 8;
    bool srgb = false;
};

/// What the context tells of itself, as far as drawing chooses by it. A value, so that a test can make one up.
struct GlFacts {
    /// Reads them from the current context.
    static GlFacts OfCurrentContext();

    bool Has(std::string_view extension) const;
    /// Mesa's rasterizers on the processor. They draw on threads of their own, and keep what a pass drew into until
    /// that pass has finished, so drawing waits for them where a graphics processor would not be waited for.
    bool IsSoftwareRasterizer() const;

    std::vector<std::string> extensions;
    std::string renderer;
    /// `GL_MAX_SAMPLES`: 0 or 1 without multisampling.
    int mostSamples = 0;
    /// What a texture attachment can have through the render-to-texture extension in use (its own
    /// `GL_MAX_SAMPLES_*`), or 0.
    int mostTextureSamples = 0;
};

/// The colour of the framebuffer that is bound for drawing.
ColourFormat DrawnColourFormat();

}  // namespace Kiln
