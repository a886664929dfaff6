#pragma once

namespace Kiln {

/// Calls every layer's registration, lowest first. Once for each `Runtime`.
void RegisterEverything();

/// Begins what the module shows first.
void StartModule();

}  // namespace Kiln
