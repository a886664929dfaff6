#pragma once

#include "client.pb.h"

/// The schema has no package, so its classes are generated at global scope. Only this library's sources include this.
namespace Protocol {

using ::ClientInfo;
using ::Command;
using ::Connect;
using ::ConnectRequest;
using ::ConnectResult;
using ::Disconnect;
using ::EmulationRequest;
using ::Error;
using ::HistoryRequest;
using ::HistoryResult;
using ::Join;
using ::Leave;
using ::Message;
using ::PingRequest;
using ::PingResult;
using ::PresenceRequest;
using ::PresenceResult;
using ::PresenceStatsRequest;
using ::PresenceStatsResult;
using ::Publication;
using ::PublishRequest;
using ::PublishResult;
using ::Push;
using ::Refresh;
using ::RefreshRequest;
using ::RefreshResult;
using ::Reply;
using ::RPCRequest;
using ::RPCResult;
using ::SendRequest;
using ::StreamPosition;
using ::SubRefreshRequest;
using ::SubRefreshResult;
using ::Subscribe;
using ::SubscribeRequest;
using ::SubscribeResult;
using ::Unsubscribe;
using ::UnsubscribeRequest;
using ::UnsubscribeResult;

}  // namespace Protocol
