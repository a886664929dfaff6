#pragma once

#include <string>
#include <string_view>

#include "platform/base/FunctionRef.h"

namespace Kiln {

/// A caught exception, described.
struct Failure {
    std::string type;
    std::string message;
    std::string stack;  ///< Where it was caught.
};

/// Describes the exception being handled. Call it only inside a `catch`.
Failure CurrentFailure();

/// The boundary of every callback: runs `body`, and logs what it throws as
/// `<operation> error:<message>\n<stack>`. False when it threw.
bool Guard(std::string_view operation, FunctionRef<void()> body);

/// The same, for a caller that words or reports the failure itself.
bool Guard(FunctionRef<void()> body, FunctionRef<void(const Failure&)> onFailure);

}  // namespace Kiln
