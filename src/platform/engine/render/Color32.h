#pragma once

#include <cstdint>

#include "platform/engine/scene/Math.h"

namespace Kiln {

/// A pixel or vertex colour with straight alpha. Not zeroed by default, so that pictures copy as plain bytes.
struct Color32 {
    /// Clamps each channel.
    static Color32 From(Color color);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;

    std::uint8_t r, g, b, a;
};

}  // namespace Kiln
