/*
 * Sorts its own copy of the samples and picks by index: of 200, those at 100, 198 and 199.
 */
#include "host/FrameStats.h"

#include <algorithm>

namespace KilnHost {

Percentiles Percentiles::Of(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::ranges::sort(samples);
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100], samples.back()};
}

}  // namespace KilnHost
