/*
 * Holds the orientation wished for and the set of allowed automatic rotations, and publishes both
 * as inspector counters.
 */
#include "platform/engine/scene/Orientation.h"

#include <bitset>

#include "platform/base/PerModule.h"
#include "platform/engine/scene/Inspector.h"

namespace Kiln::Orientation {
namespace {

struct Wish {
    Wish() {
        // The readers keep the address of this Wish, so it must stay in place for as long as the
        // counters can be read.
        Inspector::AddCounter("orientation", [this] { return static_cast<double>(orientation); });
        Inspector::AddCounter("autoRotations", [this] { return static_cast<double>(autoRotations.to_ulong()); });
    }

    ScreenOrientation orientation = ScreenOrientation::Portrait;
    std::bitset<4> autoRotations = 1;
};
PerModule<Wish> wish;

std::size_t BitOf(ScreenOrientation orientation) {
    // Portrait is 1 and so gets bit 0, the one set at first; LandscapeRight gets bit 3.
    // AutoRotation would give 4, for which the bitset's `test` and `set` throw
    // `std::out_of_range`.
    return static_cast<std::size_t>(orientation) - 1;
}

}  // namespace

ScreenOrientation Wanted() {
    return wish->orientation;
}

void Request(ScreenOrientation orientation) {
    wish->orientation = orientation;
}

bool IsAutoRotationAllowed(ScreenOrientation to) {
    return wish->autoRotations.test(BitOf(to));
}

void AllowAutoRotation(ScreenOrientation to, bool allowed) {
    wish->autoRotations.set(BitOf(to), allowed);
}

}  // namespace Kiln::Orientation
