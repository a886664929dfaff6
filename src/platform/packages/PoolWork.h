#pragma once

#include <functional>

#include "platform/base/Task.h"

namespace Kiln {

/// Runs `work` on the pool and throws here what it throws there. It runs on when the waiting routine is stopped, so it
/// must own what it uses.
Task<> OnPool(std::function<void()> work);

}  // namespace Kiln
