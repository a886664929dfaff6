/*
 * Turns float colours into bytes, rounding to nearest: 0.5 becomes 128, and NaN becomes 0.
 */
#include "platform/engine/render/Color32.h"

namespace Kiln {

Color32 Color32::From(Color color) {
    const auto byte = [](float value) {
        return static_cast<std::uint8_t>(value > 0 ? value < 1 ? value * 255 + 0.5f : 255 : 0);
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

}  // namespace Kiln
