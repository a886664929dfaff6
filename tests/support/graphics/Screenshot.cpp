/*
 * Looks up pixels and colours in a captured picture, and saves it as a PNG. `Count` and `BoundsOf`
 * both rest on `Find`, which scans an area row by row and compares with the same tolerance as
 * `IsNear`. Their points are whole pixels, counted from the top left.
 */
#include "support/graphics/Screenshot.h"

#include <fmt/format.h>

#include "support/TempFolder.h"

namespace Kiln {

void PrintTo(const Color32& color, std::ostream* out) {
    *out << fmt::format("#{:02x}{:02x}{:02x}{:02x}", color.r, color.g, color.b, color.a);
}

namespace Testing {
namespace {

// The largest difference in each channel, alpha included: a wanted 128 accepts 122 to 134.
constexpr int kTolerance = 6;

Color32 Parse(std::string_view color) {
    return Color32::From(Color::Parse(color).value());
}

bool AreNear(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance && std::abs(a.a - b.a) <= kTolerance;
}

}  // namespace

bool IsNear(Color32 pixel, std::string_view color) {
    return AreNear(pixel, Parse(color));
}

Color32 Screenshot::At(Vec2 point) const {
    // Floored before the cast, which alone would turn -0.5 into 0 and let a point outside pass as
    // column 0.
    const glm::ivec2 at(glm::floor(point));
    if (at.x < 0 || at.y < 0 || at.x >= pixels.Width() || at.y >= pixels.Height()) {
        throw std::out_of_range(fmt::format("({}, {}) lies outside the screenshot", at.x, at.y));
    }
    return pixels.At(at.x, at.y);
}

int Screenshot::Count(std::string_view color, const Rect& area) const {
    return static_cast<int>(Find(color, area).size());
}

Rect Screenshot::BoundsOf(std::string_view color, const Rect& area) const {
    std::optional<Rect> bounds;
    for (const Vec2 point : Find(color, area)) {
        // A match covers a whole pixel, so a single one gives a 1 x 1 box; without any, the result
        // is a default `Rect`.
        const Rect pixel{point.x, point.y, 1, 1};
        bounds = bounds ? bounds->Union(pixel) : pixel;
    }
    return bounds.value_or(Rect());
}

void Screenshot::Save(std::string_view name) const {
    Files::Write(BuildFolder() / "shots" / fmt::format("{}.png", name), EncodePng(pixels));
}

std::vector<Vec2> Screenshot::Find(std::string_view color, const Rect& area) const {
    const Color32 wanted = Parse(color);
    const glm::ivec2 least = glm::max(glm::ivec2(area.Min()), 0);
    // The limit is exclusive and cut to the picture: an area from x 10 to 20.5 covers columns 10
    // to 19.
    const glm::ivec2 limit = glm::min(glm::ivec2(area.Max()), glm::ivec2(pixels.Width(), pixels.Height()));
    std::vector<Vec2> points;
    for (int y = least.y; y < limit.y; ++y) {
        for (int x = least.x; x < limit.x; ++x) {
            if (AreNear(pixels.At(x, y), wanted)) points.emplace_back(x, y);
        }
    }
    return points;
}

}  // namespace Testing
}  // namespace Kiln
