#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <string_view>

#include "platform/engine/render/Graphics.h"
#include "support/graphics/HeadlessContext.h"

namespace Kiln {
void PrintTo(const Color32& color, std::ostream* out);
}

namespace Kiln::Testing {

/// The screen as it looks now; call `UseGraphics` first. Points are pixels from the top left, as the inspector's are.
class Screenshot {
public:
    explicit Screenshot(Bitmap pixels = Graphics::CaptureScreen()) : pixels(std::move(pixels)) {}

    /// Throws for a point outside.
    Color32 At(Vec2 point) const;
    Color32 At(float x, float y) const { return At({x, y}); }

    /// How many pixels of `area` are near `color`, and the box around them.
    int Count(std::string_view color, const Rect& area) const;
    Rect BoundsOf(std::string_view color, const Rect& area) const;

    /// Writes build/<preset>/shots/<name>.png.
    void Save(std::string_view name) const;

private:
    std::vector<Vec2> Find(std::string_view color, const Rect& area) const;

    Bitmap pixels;
};

/// Whether each channel is within a few steps of a colour such as "#ff8000".
bool IsNear(Color32 pixel, std::string_view color);

MATCHER_P(IsColor, color, "") {
    return IsNear(arg, color);
}

}  // namespace Kiln::Testing
