#pragma once

#include "pack/Job.h"

#include <array>
#include <cstdint>

namespace Kiln::Pack {

/// RGBA with straight alpha, top row first.
struct Picture {
    Picture(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(width) * height) {}

    using Pixel = std::array<std::uint8_t, 4>;
    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int width;
    int height;
    std::vector<Pixel> pixels;
};

/// Draws a whole SVG document to fill that size. Throws std::runtime_error.
Picture DrawSvg(std::string_view svg, int width, int height);
std::string EncodePng(const Picture& picture);
std::string EncodeJpeg(const Picture& picture);

/// One sprite of a sheet, or a plain SVG, ready to be drawn.
struct SpriteSource {
    std::string id;
    std::string place;
    /// A document of its own, with the sheet's definitions.
    std::string svg;
    int width = 0;
    int height = 0;
    /// Left, top, right, bottom.
    std::array<double, 4> slice{};
    std::array<double, 2> pivot{0.5, 0.5};
    double pixelsPerUnit = 100;
    bool inAtlas = true;
    bool jpeg = false;
};

/// The sprites of an expanded SVG; a plain one gives a single sprite called `name`, outside any atlas.
std::vector<SpriteSource> ReadSprites(const pugi::xml_document& svg, const std::string& name);

struct PackedSprites {
    struct Page {
        int width = 0;
        int height = 0;
        std::string extension{};
        std::string bytes{};
    };
    /// Pixels from the page's top left.
    struct Placement {
        std::size_t page = 0;
        int x = 0;
        int y = 0;
    };

    std::vector<Page> pages;
    /// One for each sprite, in their order.
    std::vector<Placement> placements;
};

/// Lays the sprites out on as few pages as it can, and draws and encodes the pages that are not cached.
PackedSprites PackSprites(const Job& job, const std::vector<SpriteSource>& sprites);

}  // namespace Kiln::Pack
