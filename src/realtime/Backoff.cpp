#include "realtime/Backoff.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"

namespace KavriFramework {

int Backoff::Duration(int step, int minDelay, int maxDelay) {
    const double range = std::min<double>(maxDelay, std::ldexp(minDelay, std::min(step, 31)));
    const double jitter = std::trunc((range + 1) * Kiln::Random::Unit());
    return static_cast<int>(std::min<double>(maxDelay, minDelay + jitter));
}

}  // namespace KavriFramework
