#pragma once

#include <vector>

namespace KilnHost {

struct Percentiles {
    /// All zero for no samples.
    static Percentiles Of(std::vector<double> samples);

    double p50 = 0, p99 = 0, max = 0;
};

/// What the frames since the last reading have cost.
struct FrameStats {
    int drawnFrames = 0;
    int drawCalls = 0;  ///< The most in one frame.
    std::vector<double> frameMs;
    std::vector<double> cpuMs;
    std::vector<double> drawnMs;  ///< Those of `frameMs` that drew.
};

}  // namespace KilnHost
