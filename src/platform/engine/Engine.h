#pragma once

namespace Kiln {

/// Registers the engine's component types and joins its systems to the frame. Once for each `Runtime`.
void RegisterEngine();

}  // namespace Kiln
