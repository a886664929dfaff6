#pragma once

#include <cstdint>

#include "platform/base/Clock.h"

// How long a transfer may take as a whole. A server that sends a byte now and then never stalls, so only a time for
// the whole exchange ends it; that time follows from the longest body that the request takes.

namespace Kiln::TransferTime {

/// The slowest link on which every body within its limit still arrives: 512 kbit/s, a poor mobile connection.
inline constexpr double kSlowestBytesPerSecond = 64 << 10;
/// For connecting, the TLS handshake and the server's own work before the body begins.
inline constexpr Seconds kAllowance = 10;

/// Seconds on `Clock` for a whole exchange whose body has at most `bytes`.
constexpr Seconds ForBody(std::uint64_t bytes) {
    return kAllowance + static_cast<double>(bytes) / kSlowestBytesPerSecond;
}

}  // namespace Kiln::TransferTime
