#pragma once

namespace Kiln::Testing {

/// Makes a GL context with a 750 x 1624 surface current on this thread, once for the process, and tells the running
/// engine that it has graphics. Frames then draw only for a capture, since drawing is slow; call
/// `Screen::BeginFrame` for another policy. Throws when the driver gives no context.
void UseGraphics();

}  // namespace Kiln::Testing
