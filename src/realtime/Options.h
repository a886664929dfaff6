#pragma once

#include "realtime/Records.h"

namespace KavriFramework {

struct ConnectionTokenEvent {};

struct SubscriptionTokenEvent {
    std::string Channel;
};

/// Asked on a pool thread. The base refuses.
class ConnectionTokenGetter {
public:
    virtual ~ConnectionTokenGetter() = default;
    virtual void GetConnectionToken(const ConnectionTokenEvent&, TokenCallback cb) { cb(nullptr, {}); }
};

/// Asked on a pool thread. The base refuses.
class SubscriptionTokenGetter {
public:
    virtual ~SubscriptionTokenGetter() = default;
    virtual void GetSubscriptionToken(const SubscriptionTokenEvent&, TokenCallback cb) { cb(nullptr, {}); }
};

/// Times are in milliseconds.
struct Options {
    /// Only without any, not with an empty one, is `TokenGetter` asked before connecting.
    std::optional<std::string> Token = "";
    std::shared_ptr<ConnectionTokenGetter> TokenGetter;
    std::string Name = "kiln";
    std::string Version;
    std::optional<std::string> Data;
    std::map<std::string, std::string> Headers;
    int Timeout = 5000;
    int MinReconnectDelay = 500;
    int MaxReconnectDelay = 20000;
    int MaxServerPingDelay = 10000;
};

/// Times are in milliseconds.
struct SubscriptionOptions {
    std::string Token;
    std::optional<std::string> Data;
    int MinResubscribeDelay = 500;
    int MaxResubscribeDelay = 20000;
    bool IsPositioned = false;
    bool IsRecoverable = false;
    bool JoinLeave = false;
    /// Asked when the token is empty, and for each refresh.
    std::shared_ptr<SubscriptionTokenGetter> TokenGetter;
};

}  // namespace KavriFramework
