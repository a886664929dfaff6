/*
 * Names the easing curves and declares the function that evaluates them.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace Kiln {

// Eased works out family and side from the numeric value, so a new family goes in as In, Out,
// InOut, at the same place as in Ease.cpp.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InBack,
    OutBack,
    InOutBack,
};
// Has to repeat the enumerators, since the description is built from this list alone.
BOOST_DESCRIBE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
                    InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InBack, OutBack, InOutBack)

inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Exactly 0 at 0 and 1 at 1; the "back" curves overshoot in between.
float Eased(Ease ease, float fraction);

}  // namespace Kiln
