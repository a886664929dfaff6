#pragma once

#include <cstdint>
#include <deque>

#include "platform/base/Clock.h"
#include "platform/net/HttpMessage.h"

namespace Kiln {

/// The floor on a transfer's rate (`TransferTime::kFloorBytes` over `TransferTime::kFloorWindow`): what it has moved,
/// up and down together, as far back as the window, over every hop of its redirects, so that no hop starts it again.
class RateWindow {
public:
    explicit RateWindow(Seconds start) : samples{{start, 0}} {}

    /// Takes the transfer's progress at `now`; false once fewer than the floor's bytes have moved over a whole window.
    bool Holds(Seconds now, const HttpProgress& progress);

private:
    struct Sample {
        Seconds time;
        std::uint64_t moved;
    };

    std::deque<Sample> samples;
    HttpProgress seen;
    std::uint64_t moved = 0;
};

}  // namespace Kiln
