/*
 * Asks the current GL context for its extensions, renderer and sample limits, and returns them as
 * a value that needs no context afterwards. The value is a snapshot, so another context needs
 * another reading. `DrawnColourFormat` stands apart: it asks anew at each call, since its answer
 * depends on the framebuffer bound at that time.
 */
#include "platform/engine/render/GlFacts.h"

#include <GLES3/gl3.h>
// After the core header, whose types it uses.
#include <GLES2/gl2ext.h>

#include <algorithm>

namespace Kiln {
namespace {

// `glGetString` returns null on failure, from which a string must not be made.
std::string TextOf(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

std::vector<std::string> Extensions() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    std::vector<std::string> names;
    for (GLint index = 0; index < count; ++index) {
        if (const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, index)))
            names.emplace_back(name);
    }
    return names;
}

int Integer(GLenum name) {
    GLint value = 0;
    // A query that fails leaves the value alone, so an unknown limit reads as 0.
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

GlFacts GlFacts::OfCurrentContext() {
    GlFacts facts{.extensions = Extensions(), .renderer = TextOf(GL_RENDERER), .mostSamples = Integer(GL_MAX_SAMPLES)};
    // The EXT extension shares its limit's name with the core one; the IMG one has its own.
    if (facts.Has(kRenderToTextureExt)) {
        facts.mostTextureSamples = Integer(GL_MAX_SAMPLES_EXT);
    } else if (facts.Has(kRenderToTextureImg)) {
        // Asked only with the extension present, since other contexts would record an error for
        // the unknown name.
        facts.mostTextureSamples = Integer(GL_MAX_SAMPLES_IMG);
    }
    return facts;
}

bool GlFacts::Has(std::string_view extension) const {
    // Compares whole names, so a longer name that contains this one does not count.
    return std::ranges::find(extensions, extension) != extensions.end();
}

bool GlFacts::IsSoftwareRasterizer() const {
    // Searches within the text, because the driver adds details after the name.
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

ColourFormat DrawnColourFormat() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // The default framebuffer calls its colour buffer `GL_BACK`, a framebuffer object has numbered
    // attachments, and GL rejects the one name for the other.
    const GLenum attachment = bound == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
    const auto parameter = [&](GLenum name) {
        GLint value = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, name, &value);
        return value;
    };
    return {.red = parameter(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE),
            .green = parameter(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE),
            .blue = parameter(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE),
            .alpha = parameter(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE),
            .srgb = parameter(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING) == GL_SRGB};
}

}  // namespace Kiln
