#pragma once

namespace KilnHost {

/// Whether the sound library can open the default device. It asks in a child process whose output is dropped, since
/// without a sound card the library and the system's sound layer write several lines of their own. Call it before any
/// thread starts.
bool HasSoundDevice();

}  // namespace KilnHost
