/*
 * Holds opaque named colours as compile-time constants, converted from byte-range channels by one
 * function.
 */
#pragma once

#include "platform/engine/scene/Math.h"

namespace KavriFramework::ColorDefines {

// Channels run from 0 to 255 and come out as 0 to 1, so 142 becomes about 0.557. Nothing is
// clamped, and the parameters are floats so that the division keeps its fraction.
constexpr Kiln::Color FromBytes(float red, float green, float blue) {
    return {red / 255, green / 255, blue / 255, 1};
}

inline constexpr Kiln::Color White = FromBytes(255, 255, 255);
inline constexpr Kiln::Color Gray = FromBytes(142, 142, 142);
inline constexpr Kiln::Color Red = FromBytes(255, 0, 0);
inline constexpr Kiln::Color Green = FromBytes(0, 255, 0);
inline constexpr Kiln::Color Orange = FromBytes(255, 125, 0);
inline constexpr Kiln::Color IceBlue = FromBytes(0, 255, 255);
inline constexpr Kiln::Color Yellow = FromBytes(255, 235, 4);
inline constexpr Kiln::Color ThinGreen = FromBytes(116, 200, 83);
inline constexpr Kiln::Color ThinOrange = FromBytes(255, 175, 60);
inline constexpr Kiln::Color ThinRed = FromBytes(255, 60, 60);

}  // namespace KavriFramework::ColorDefines
