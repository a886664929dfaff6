/*
 * Helpers that act on the current GL context: a scoped framebuffer binding, the common starting
 * state, clearing an area and reading pixels back. Bindings nest, each restoring what it found, so
 * they must end in the reverse order of their making. `ResetGlState` leaves the viewport and the
 * bound program, buffers and textures alone, so these are up to the caller.
 */
#include "platform/engine/render/GlState.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kiln {

FramebufferBinding::FramebufferBinding(unsigned framebuffer) {
    // Drawing and reading can have different framebuffers, and the binding below replaces both.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &formerDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &formerRead);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

FramebufferBinding::~FramebufferBinding() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, formerDraw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, formerRead);
}

// Converting a float that is not a number or does not fit an int is undefined, hence the limits
// first. Fractions drop towards zero, so -2.7 becomes -2. A negative size becomes 0, since GL
// rejects it.
PixelArea PixelArea::Truncate(const Rect& rect) {
    static constexpr float kLimit = 1e6f;
    const auto whole = [](float value) {
        return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
    };
    return {whole(rect.x), whole(rect.y), std::max(0, whole(rect.width)), std::max(0, whole(rect.height))};
}

void ResetGlState() {
    for (const GLenum feature : {GL_CULL_FACE, GL_DEPTH_TEST, GL_DITHER, GL_POLYGON_OFFSET_FILL, GL_RASTERIZER_DISCARD,
                                 GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST}) {
        glDisable(feature);
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Expects colours already multiplied by their alpha: half transparent red is (0.5, 0, 0, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthRangef(0, 1);
    glStencilMask(0xFF);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glClearDepthf(1);
    glClearStencil(0);
}

void FinishDrawing() {
    glFinish();
}

void ClearArea(PixelArea area, Color color) {
    // A clear ignores the viewport, so the scissor has to confine it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

Bitmap ReadFramebuffer(int width, int height) {
    // With a buffer bound here, `glReadPixels` would take the pointer as an offset into it. The
    // pack settings are reset as well, so that rows arrive without gaps.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (const GLenum setting : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS}) glPixelStorei(setting, 0);

    Bitmap bitmap(width, height);
    const auto bottomUp = std::make_unique_for_overwrite<Color32[]>(bitmap.Pixels().size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.get());
    for (int y = 0; y < height; ++y) {
        // GL gives the bottom row first and the bitmap begins at the top: of 4 rows, row 0 goes to
        // row 3.
        std::copy_n(&bottomUp[static_cast<size_t>(y) * width], width, &bitmap.At(0, height - 1 - y));
    }
    bitmap.Unpremultiply();
    return bitmap;
}

}  // namespace Kiln
