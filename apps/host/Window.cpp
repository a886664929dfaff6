/*
 * Opens an SDL window, visible or off screen, with an OpenGL ES 3 context, and turns its picture
 * into top-down RGB bytes that can be saved as a PNG. The constructor sets hints and attributes
 * before the SDL calls that read them. Any failure there goes through `Fail`, which cleans up and
 * throws. A picture has to be read after drawing and before `Present`.
 */
#include "host/Window.h"

#include <algorithm>
#include <stdexcept>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>
#include <png.h>

namespace KilnHost {
namespace {

constexpr double kShareOfScreenHeight = 0.9;

double ScaleToFitScreen() {
    SDL_Rect screen{};
    if (SDL_GetDisplayUsableBounds(0, &screen) != 0) return 0.5;
    // Shrinks but never enlarges: 1000 usable pixels leave 900, so a design height of 1800 would
    // give 0.5.
    return std::min(1.0, screen.h * kShareOfScreenHeight / kDesignHeight);
}

}  // namespace

Picture::Pixel Picture::At(int x, int y) const {
    // Rows run from the top, three bytes to a pixel: in a picture 10 wide, (2, 1) starts at byte
    // 36. `at` throws beyond the last byte, but an `x` past the width lands in a later row.
    const std::size_t place = (static_cast<std::size_t>(y) * width + x) * 3;
    return {bytes.at(place), bytes.at(place + 1), bytes.at(place + 2)};
}

void Picture::SavePng(const std::filesystem::path& file) const {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(width),
                    .height = static_cast<png_uint_32>(height),
                    .format = PNG_FORMAT_RGB,
                    .flags = PNG_IMAGE_FLAG_FAST};
    // A row stride of 0 tells libpng that the rows are packed without padding, as `Read` leaves
    // them.
    if (png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), image.message));
    }
}

Window::Window(bool headless) : headless(headless) {
    // With SDL's handlers, an interrupt arrives as an `SDL_QUIT` event; headless, signals keep
    // their usual effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, headless ? "1" : "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) Fail("cannot start SDL");
    // The override beats a driver named in the environment, so headless stays off screen; the
    // default gives way to one.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, headless ? "offscreen" : "x11,wayland",
                            headless ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("cannot open a display (try --headless)");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const double scale = headless ? 1 : ScaleToFitScreen();
    window = SDL_CreateWindow("Kiln", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              static_cast<int>(kDesignWidth * scale), static_cast<int>(kDesignHeight * scale),
                              SDL_WINDOW_OPENGL | (headless ? 0 : SDL_WINDOW_RESIZABLE));
    if (!window) Fail("cannot open a window");
    context = SDL_GL_CreateContext(window);
    if (!context) Fail("cannot make an OpenGL ES 3 context");
    // A swap does not wait for the screen's refresh, so it does not hold up the caller's own frame
    // timing.
    SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
    Close();
}

void Window::Fail(const char* what) {
    // The message is taken first, as the SDL calls in `Close` may change the error. `Close` is
    // needed here because a constructor that throws does not run the destructor.
    const std::string message = fmt::format("{}: {}", what, SDL_GetError());
    Close();
    throw std::runtime_error(message);
}

void Window::Close() {
    // Either may still be null when `Fail` calls this halfway through the constructor.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

int Window::Width() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window, &width, nullptr);
    return width;
}

int Window::Height() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window, nullptr, &height);
    return height;
}

void Window::Finish() const {
    glFinish();
}

Picture Window::Read() const {
    Picture picture{Width(), Height()};
    const auto width = static_cast<std::size_t>(picture.width);
    // Read as RGBA, which OpenGL ES always offers for such a buffer, and whose four-byte pixels
    // need no padding at the default row alignment. RGB rows 3 pixels wide would take 12 bytes,
    // not 9.
    std::vector<std::uint8_t> rgba(width * picture.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    picture.bytes.resize(width * picture.height * 3);
    std::uint8_t* out = picture.bytes.data();
    // GL gives the bottom row first, so the rows are copied from last to first, without their
    // alpha.
    for (int row = picture.height - 1; row >= 0; --row) {
        for (const std::uint8_t* in = rgba.data() + row * width * 4, *end = in + width * 4; in != end;
             in += 4, out += 3) {
            __builtin_memcpy(out, in, 3);
        }
    }
    return picture;
}

void Window::Present() const {
    if (!headless) SDL_GL_SwapWindow(window);
}

}  // namespace KilnHost

/// The system's GL driver keeps a few allocations when it is unloaded, where the leak checker can no longer name it.
extern "C" __attribute__((visibility("default"), weak)) const char* __lsan_default_suppressions() {
    // Being weak, this gives way to a program's own definition of the hook.
    return "leak:<unknown module>\nleak:libEGL\nleak:_dri.so\nleak:libLLVM\nleak:libdbus\n";
}
