#pragma once

#include <memory>
#include <string>

#include "kiln/kiln.h"
#include "platform/base/Runtime.h"

namespace Kiln {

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
