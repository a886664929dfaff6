#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kiln/kiln.h"
#include "platform/base/Runtime.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {

/// A text from the host longer than this is refused unread, with an error line that gives its length. The longest real
/// text is an HTTP reply that carries a server's body in Base64, some 20 KB for a rank list; reading a text of this
/// length, even one dense with small values, costs a frame some tens of milliseconds, and one of 8 MB over half a
/// second.
inline constexpr std::size_t kLongestDelivery = 512U << 10;

/// The bytes of host texts that one frame reads, beyond its first text; the rest wait for the next frame, in order.
inline constexpr std::size_t kDeliveryBytesPerFrame = kLongestDelivery;

/// `kiln_deliver` for a text that is longer than `kLongestDelivery`, for a binding that can measure a text before it
/// copies it: only the refusal is queued, with what is kept of the text.
kiln_result DeliverTooLong(kiln_module* module, const char* object, const char* method, RefusedHostText text);

/// The ids of the bridge's requests that wait for replies, for a refused text to be searched for, on any thread, before
/// `DeliverTooLong`. They are copied under the lock that tells that `module` lives, since `kiln_destroy` frees them;
/// none for a module that is not live, or is starting or ending.
std::vector<std::string> AwaitedRequestIds(kiln_module* module);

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
