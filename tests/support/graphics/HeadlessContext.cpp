/*
 * Sets up off-screen OpenGL ES for tests through EGL, with no window system. The first call of
 * `UseGraphics` opens the display, the pbuffer surface and the context, which then stay for the
 * whole process. Every call makes them current on the calling thread, and only then tells `Screen`
 * that there are graphics.
 */
#include "support/graphics/HeadlessContext.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stdexcept>

#include "platform/engine/scene/Screen.h"

namespace Kiln::Testing {
namespace {

// clang-format off
constexpr EGLint kConfig[] = {
    EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
    EGL_NONE};
// clang-format on
constexpr EGLint kSurface[] = {EGL_WIDTH, 750, EGL_HEIGHT, 1624, EGL_NONE};
constexpr EGLint kContext[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};

struct HeadlessContext {
    HeadlessContext() {
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglInitialize(display, nullptr, nullptr) || !eglChooseConfig(display, kConfig, &config, 1, &count)) {
            throw std::runtime_error("EGL has no surfaceless display");
        }
        surface = eglCreatePbufferSurface(display, config, kSurface);
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, kContext);
    }

    // Member initialisers run before the constructor's body, so `eglInitialize` already has this
    // display.
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

}  // namespace

void UseGraphics() {
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static const HeadlessContext gl;
    if (gl.context == EGL_NO_CONTEXT || !eglMakeCurrent(gl.display, gl.surface, gl.surface, gl.context)) {
        throw std::runtime_error("EGL gives no OpenGL ES 3 context");
    }
    Screen::SetHasGraphics(true);
    Screen::BeginFrame(Screen::DrawPolicy::OnlyForCapture);
}

}  // namespace Kiln::Testing
