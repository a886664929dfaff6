#pragma once

#include <optional>

#include "framework/Framework.h"
#include "platform/base/Clock.h"

namespace KavriFramework {

/// Marks a client that times its requests out.
class INetworkTimeout {};

/// Runs on `Clock` from its construction.
class Stopwatch {
public:
    Seconds Elapsed() const { return (stoppedAt ? *stoppedAt : Clock::Now()) - startedAt; }
    void Stop() { stoppedAt = startedAt + Elapsed(); }

private:
    Seconds startedAt = Clock::Now();
    std::optional<Seconds> stoppedAt;
};

namespace INetworkTimeoutExtension {

inline constexpr Seconds CHECK_TIMEOUT_SECOND = 8;

inline std::optional<Stopwatch> GetStartConnectTime(const INetworkTimeout*, bool isCheckTimeout) {
    return isCheckTimeout ? std::optional(Stopwatch()) : std::nullopt;
}

/// True once strictly more than the limit has passed; the stopwatch is stopped then.
inline bool IsConnectTimeout(const INetworkTimeout*, bool isCheckTimeout, std::optional<Stopwatch>& connectStartTime) {
    if (!isCheckTimeout || !connectStartTime || connectStartTime->Elapsed() <= CHECK_TIMEOUT_SECOND) return false;
    connectStartTime->Stop();
    return true;
}

}  // namespace INetworkTimeoutExtension
}  // namespace KavriFramework
