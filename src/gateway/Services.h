/*
 * Declares a stub for each service, whose operations turn a request into an unsent call with the
 * service's code, the method's name and, if typed, the reply's parser. While the stub is
 * constructed, each operation also enters itself in the base's map under its method name, so it
 * can be found by name and called with a plain ProtoMessage. The client and node are read when a
 * call is built: both can be set after construction, and calls built earlier keep the old ones.
 */
#pragma once

#include "cluster/enum.pb.h"
#include "gateway/Parsers.h"
#include "gateway/PlexorDefines.h"
#include "gateway/RpcService.h"
#include "room/tarvo.pb.h"

namespace KavriFramework {

/// Each stub names its methods in fields of their own, which its operations send as the call's method.
struct AuthService final : RpcService {
    AuthService() : RpcService(cluster::AUTH, "Auth") {}

    // Must stay above its operation: fields are initialised in order of declaration, and the
    // operation's constructor uses this string as its map key. The operation also keeps a
    // reference to it rather than a copy.
    const std::string AuthorizeMethod = PlexorDefines::ServiceRpcMethod::Auth_Authorize;

    // The operation holds the parser by reference and each call keeps a pointer to it, so it has
    // to outlive them all, as a default instance does.
    const Typed<auth::AuthRequest, auth::AuthReply> Authorize{this, AuthorizeMethod, auth::P_::Auth_AuthReply()};
};

struct EchoService final : RpcService {
    EchoService() : RpcService(cluster::ECHO, "Echo") {}

    const std::string EchoMethod = PlexorDefines::ServiceRpcMethod::Echo_Echo;

    const Typed<echo::EchoRequest, echo::EchoReply> Echo{this, EchoMethod, echo::P_::Echo_EchoReply()};
};

struct HallService final : RpcService {
    HallService() : RpcService(cluster::HALL, "Hall") {}

    // Passing the literal straight to the operation would leave it referring to a temporary
    // string. If the client has no address, Ping returns null and the warning starts with "[Hall]
    // Ping Request Failed Reason:".
    const std::string PingMethod = "Ping";
    const std::string ApplyMatchMethod = PlexorDefines::ServiceRpcMethod::TarvoHall_ApplyMatch;
    const std::string CancelMatchMethod = PlexorDefines::ServiceRpcMethod::TarvoHall_CancelMatch;
    const std::string SingleGameMethod = PlexorDefines::ServiceRpcMethod::TarvoHall_SingleGame;

    const Typed<hall::PingRequest, hall::PingResponse> Ping{this, PingMethod, hall::P_::Hall_PingResponse()};
    /// The outcomes of these two arrive as pushes.
    const Untyped<hall::ApplyMatchRequest> ApplyMatch{this, ApplyMatchMethod};
    const Untyped<hall::CancelMatchRequest> CancelMatch{this, CancelMatchMethod};
    // Takes the same request type as ApplyMatch, so on a lookup only the method name tells them
    // apart. Its result comes in the reply itself, as an ApplyMatchResult.
    const Typed<hall::ApplyMatchRequest, hall::ApplyMatchResult> SingleGame{this, SingleGameMethod,
                                                                            hall::P_::Hall_ApplyMatchResult()};
};

struct RoomService final : RpcService {
    RoomService() : RpcService(cluster::ROOM, "Room") {}

    const std::string JoinMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_Join;
    const std::string InitializeMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_InitializeState;
    const std::string ReadyMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_Ready;
    const std::string LeaveMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_Leave;
    const std::string ApplyLockMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_ApplyLock;
    const std::string SubmitEventMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_SubmitEvent;
    const std::string GetEventsMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_GetEvents;
    const std::string RefreshMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_Refresh;
    const std::string GetPlayersMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_GetPlayers;
    // The call carries the value of TarvoRoom_Danmaku, and FindOperation looks for that value, not
    // for the name of the field. Two methods of one stub must not share a name, or the later would
    // replace the earlier in the map.
    const std::string ChatMethod = PlexorDefines::ServiceRpcMethod::TarvoRoom_Danmaku;

    // Response is filled only by a successful reply whose code is not 0, so callers have to allow
    // for a Succ without a JoinReply.
    const Typed<room::JoinRequest, room::JoinReply> Join{this, JoinMethod, room::P_::Room_JoinReply()};
    // When sent with SendAsync, an untyped call still waits for its reply, but a successful
    // reply's body is dropped and State is all that the caller learns.
    const Untyped<room::InitializeRequest> Initialize{this, InitializeMethod};
    const Untyped<room::ReadyRequest> Ready{this, ReadyMethod};
    const Untyped<room::LeaveRequest> Leave{this, LeaveMethod};
    const Typed<room::ApplyLockRequest, room::ApplyLockReply> ApplyLock{this, ApplyLockMethod,
                                                                        room::P_::Room_ApplyLockReply()};
    const Typed<room::SubmitEventRequest, room::SubmitEventReply> SubmitEvent{this, SubmitEventMethod,
                                                                              room::P_::Room_SubmitEventReply()};
    const Typed<room::GetEventsRequest, room::GetEventsReply> GetEvents{this, GetEventsMethod,
                                                                        room::P_::Room_GetEventsReply()};
    const Typed<room::RefreshRequest, room::RefreshReply> Refresh{this, RefreshMethod, room::P_::Room_RefreshReply()};
    const Typed<room::GetPlayersRequest, room::GetPlayersReply> GetPlayers{this, GetPlayersMethod,
                                                                           room::P_::Room_GetPlayersReply()};
    const Untyped<room::ChatRequest> Chat{this, ChatMethod};
};

namespace AutoParser {

/// Teaches the client the pushes of the auth, hall and room services.
void Regist(PlexorClient& client);

}  // namespace AutoParser
}  // namespace KavriFramework
