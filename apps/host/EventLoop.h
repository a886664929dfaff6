#pragma once

namespace KilnHost {

class Host;

/// Passes the window's input to the module and runs its frames until the window is closed.
void RunEventLoop(Host& host);

}  // namespace KilnHost
