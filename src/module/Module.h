#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kiln/kiln.h"
#include "platform/base/Runtime.h"

namespace Kiln {

/// A text from the host longer than this is refused unread, with an error line that gives its length. The longest real
/// text is an HTTP reply that carries a server's body in Base64, some 20 KB for a rank list; reading a text of this
/// length, even one dense with small values, costs a frame some tens of milliseconds, and one of 8 MB over half a
/// second.
inline constexpr std::size_t kLongestDelivery = 512U << 10;

/// The bytes of host texts that one frame reads, beyond its first text; the rest wait for the next frame, in order.
inline constexpr std::size_t kDeliveryBytesPerFrame = kLongestDelivery;

/// `kiln_deliver` for a text of `length` bytes that is longer than `kLongestDelivery`, for a binding that can measure
/// a text before it copies it: only the refusal's error line is queued.
kiln_result DeliverTooLong(kiln_module* module, const char* object, const char* method, std::size_t length);

/// One life of the module, as the C API sees it.
class Module {
public:
    /// Throws, with a message for the host's developer, when the configuration is unusable.
    explicit Module(const kiln_config& config);

    kiln_frame_result Frame(kiln_draw draw);

    /// Valid until the next call.
    const std::string& Inspect(bool withObjects);

private:
    std::unique_ptr<TimeSource> clock;
    Runtime runtime;
    std::string inspection;
};

}  // namespace Kiln
