#pragma once

namespace Kiln {}

namespace KavriFramework {

using namespace Kiln;

/// Makes the framework's component types known to layouts. Call it once for each module, after `RegisterEngine`.
void RegisterFramework();

}  // namespace KavriFramework
