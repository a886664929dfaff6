#pragma once

#include <string>

#include "platform/base/FunctionRef.h"

namespace Kiln::Bench {

/// Median times, each until the driver has finished.
struct AgainstFloor {
    double Ratio() const { return frameSeconds / floorSeconds; }
    /// Both times, for the note of a row.
    std::string Describe() const;

    double frameSeconds = 0;
    double floorSeconds = 0;
};

/// The floor is the least that a layered screen can cost: a clear and three blended, textured quads over the whole of
/// 750 x 1624, in plain GL. It runs by turns with `frame`, so that both meet the same load on the machine.
/// Needs a current context of that size.
AgainstFloor MeasureAgainstFloor(FunctionRef<void()> frame, int runs = 101);

}  // namespace Kiln::Bench
