#pragma once

namespace KavriFramework::Backoff {

/// A delay in milliseconds between the two bounds, drawn from a range that doubles with each step.
int Duration(int step, int minDelay, int maxDelay);

}  // namespace KavriFramework::Backoff
