/*
 * Catches whatever a callback throws and turns it into a `Failure`, which goes to the caller's
 * handler or, in the overload that takes an operation's name, to the log.
 */
#include "platform/base/Guard.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Strings.h"

namespace Kiln {

Failure CurrentFailure() {
    try {
        // Throws the handled exception again to learn its type. With none being handled, this
        // would end the process.
        throw;
    } catch (const std::exception& exception) {
        return {QualifiedTypeName(typeid(exception)), exception.what(), Log::StackTrace()};
    } catch (...) {
        return {"unknown", "unknown exception", Log::StackTrace()};
    }
}

bool Guard(FunctionRef<void()> body, FunctionRef<void(const Failure&)> onFailure) {
    try {
        body();
        return true;
    } catch (...) {
        // Runs outside the `try`, so what the handler itself throws reaches the caller.
        onFailure(CurrentFailure());
        return false;
    }
}

bool Guard(std::string_view operation, FunctionRef<void()> body) {
    return Guard(body, [&](const Failure& failure) {
        Log::Error(fmt::format("{} error:{}\n{}", operation, failure.message, failure.stack));
    });
}

}  // namespace Kiln
