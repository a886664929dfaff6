#pragma once

#include <cstdint>

#include "platform/base/Clock.h"

// How long a transfer may take. A server that sends a byte now and then never stalls, so a time for the whole exchange
// ends it, which follows from the longest body that the request takes, and so does a floor on the rate, whatever that
// time is.

namespace Kiln::TransferTime {

/// The slowest link on which every body within its limit still arrives: 512 kbit/s, a poor mobile connection.
inline constexpr double kSlowestBytesPerSecond = 64 << 10;
/// For connecting, the TLS handshake and the server's own work before the body begins.
inline constexpr Seconds kAllowance = 10;

/// Seconds on `Clock` for a whole exchange whose body has at most `bytes`.
constexpr Seconds ForBody(std::uint64_t bytes) {
    return kAllowance + static_cast<double>(bytes) / kSlowestBytesPerSecond;
}

/// The floor on the rate: every transfer that moves fewer than `kFloorBytes` over the last `kFloorWindow` ends as timed
/// out, whatever its own time-outs. 1 KB/s is far below what a link that really moves gives each of ten transfers
/// that share it: 6.4 KB/s on the slowest link that is served, 1.5 KB/s on a 2G (EDGE) link of 120 kbit/s.
inline constexpr double kFloorBytesPerSecond = 1 << 10;
/// Holds the allowance for connecting and the first 20 KB at 6.4 KB/s, with room for a pause of the link. A drip
/// thus ends after this long.
inline constexpr Seconds kFloorWindow = 20;
inline constexpr auto kFloorBytes = static_cast<std::uint64_t>(kFloorBytesPerSecond * kFloorWindow);

}  // namespace Kiln::TransferTime
