/*
 * Maps a fraction of time to a fraction of progress. Each family is written once, as its "in"
 * curve in EaseIn; Eased derives the "out" and "in-out" forms by mirroring it.
 */
#include "platform/engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Kiln {
namespace {

// After `Linear`, the eases come in threes: in, out, in-out.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Back };
// In the order in which Ease lists them within a family.
enum class Side { In, Out, InOut };

constexpr float kOvershoot = 1.70158f;

float EaseIn(Family family, float t) {
    switch (family) {
        case Family::Sine: return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        // Negative below t = 0.63, which is where the curve backs away first.
        case Family::Back: return t * t * ((kOvershoot + 1) * t - kOvershoot);
    }
    return t;
}

}  // namespace

float Eased(Ease ease, float fraction) {
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 1;
    if (ease == Ease::Linear) return fraction;

    // OutCubic is 8, so the index is 7: family 7 / 3 = 2, Cubic, and side 7 % 3 = 1, Out.
    const int index = static_cast<int>(ease) - 1;
    const auto family = static_cast<Family>(index / 3);
    switch (static_cast<Side>(index % 3)) {
        case Side::In: return EaseIn(family, fraction);
        case Side::Out: return 1 - EaseIn(family, 1 - fraction);
        case Side::InOut: break;
    }
    // Two half-size curves that meet at 0.5: InOutQuad at 0.75 gives 1 - 0.25 / 2 = 0.875.
    return fraction < 0.5f ? EaseIn(family, 2 * fraction) / 2 : 1 - EaseIn(family, 2 - 2 * fraction) / 2;
}

}  // namespace Kiln
