#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct SDL_Window;

namespace KilnHost {

inline constexpr int kDesignWidth = 750;
inline constexpr int kDesignHeight = 1624;

/// Opaque pixels, three bytes each, top row first.
struct Picture {
    struct Pixel {
        int r, g, b;
        bool operator==(const Pixel&) const = default;
    };

    Pixel At(int x, int y) const;

    /// Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

/// A phone-shaped surface whose OpenGL ES 3 context, with depth and stencil, is current while it lives.
class Window {
public:
    /// Throws, saying why, when there is no display or no such context.
    explicit Window(bool headless);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    int Width() const;
    int Height() const;

    /// Waits until the driver has finished all drawing.
    void Finish() const;

    /// What has been drawn and not yet presented.
    Picture Read() const;
    void Present() const;

    SDL_Window* Handle() const { return window; }
    void* Context() const { return context; }

private:
    [[noreturn]] void Fail(const char* what);
    void Close();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool headless;
};

}  // namespace KilnHost
