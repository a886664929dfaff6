#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Delegate.h"
#include "realtime/Errors.h"

// Payloads are bytes in a `std::string`. The conversions are templates to keep the generated classes out of this
// header.

namespace KavriFramework {

struct ClientInfo {
    template <class ProtocolClientInfo>
    static std::optional<ClientInfo> FromProtocolClientInfo(const ProtocolClientInfo* info) {
        if (!info) return std::nullopt;
        return ClientInfo{info->user(), info->client(), info->conn_info(), info->chan_info()};
    }

    std::string User;
    std::string Client;
    std::string ConnInfo;
    std::string ChanInfo;
};

struct StreamPosition {
    template <class ProtocolStreamPosition>
    ProtocolStreamPosition ToProto() const {
        ProtocolStreamPosition position;
        position.set_offset(Offset);
        position.set_epoch(Epoch);
        return position;
    }

    std::uint64_t Offset = 0;
    std::string Epoch;
};

struct PublishResult {};

struct RPCResult {
    std::shared_ptr<const ReplyError> Error;  ///< Never set by the client, which gives errors to the callback.
    std::string Data;
};

/// A channel to which the server itself has subscribed the connection.
struct ServerSubscription {
    std::uint64_t Offset = 0;
    std::string Epoch;
    bool Recoverable = false;
};

// The client has no history or presence operation; these records complete the protocol's surface.

struct HistoryOptions {
    std::string ToString() const;

    int Limit = 0;
    std::optional<StreamPosition> Since;
    bool Reverse = false;
};

struct Publication {
    std::string Data;
    std::int64_t Offset = 0;
};

struct HistoryResult {
    std::vector<Publication> Publications;
    std::int64_t Offset = 0;
    std::string Epoch;
};

struct PresenceResult {
    std::map<std::string, ClientInfo> Clients;
};

struct PresenceStatsResult {
    int NumClients = 0;
    int NumUsers = 0;
};

/// Called once, on a pool thread, with either an error or a result.
template <class T>
using ResultCallback = Kiln::Delegate<void(ErrorPtr error, std::optional<T> result)>;
using CompletionCallback = Kiln::Delegate<void(ErrorPtr error)>;

/// Call it once, on any thread. An empty token is a refusal.
using TokenCallback = Kiln::Delegate<void(ErrorPtr error, std::string token)>;

}  // namespace KavriFramework
