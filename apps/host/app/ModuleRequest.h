#pragma once

#include <functional>

#include "host/app/Encoding.h"

namespace KilnHost {

/// Hands a text to a method of the module's bridge.
using Deliver = std::function<void(const std::string& method, const std::string& text)>;

/// One request of the module. Copy it into whatever answers later; answering one that expects no reply does nothing.
class ModuleRequest {
public:
    static constexpr std::int64_t kFailed = -1;

    ModuleRequest(const Json& frame, Deliver deliver);

    /// An object. A handler that throws, as `at` does for a missing key, fails the request.
    const Json& Data() const { return data; }

    void Succeed(const Json& reply = Json::object()) const { Reply(0, "", reply); }
    void Fail(const std::string& error) const { Reply(kFailed, error, Json::object()); }
    void Reply(std::int64_t code, const std::string& error, const Json& reply) const;

    /// For a prompt's `declined`.
    std::function<void()> Cancellation() const;

private:
    Json data;
    std::string callback;
    std::string callbackId;
    Deliver deliver;
};

}  // namespace KilnHost
