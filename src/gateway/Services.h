#pragma once

#include "cluster/enum.pb.h"
#include "gateway/Parsers.h"
#include "gateway/RpcService.h"
#include "room/tarvo.pb.h"

namespace KavriFramework {

struct AuthService final : RpcService {
    AuthService() : RpcService(cluster::AUTH, "Auth") {}

    const Typed<auth::AuthRequest, auth::AuthReply> Authorize{this, "Authorize", auth::P_::Auth_AuthReply()};
};

struct EchoService final : RpcService {
    EchoService() : RpcService(cluster::ECHO, "Echo") {}

    const Typed<echo::EchoRequest, echo::EchoReply> Echo{this, "Echo", echo::P_::Echo_EchoReply()};
};

struct HallService final : RpcService {
    HallService() : RpcService(cluster::HALL, "Hall") {}

    const Typed<hall::PingRequest, hall::PingResponse> Ping{this, "Ping", hall::P_::Hall_PingResponse()};
    /// The outcomes of these two arrive as pushes.
    const Untyped<hall::ApplyMatchRequest> ApplyMatch{this, "ApplyMatch"};
    const Untyped<hall::CancelMatchRequest> CancelMatch{this, "CancelMatch"};
    const Typed<hall::ApplyMatchRequest, hall::ApplyMatchResult> SingleGame{this, "SingleGame",
                                                                            hall::P_::Hall_ApplyMatchResult()};
};

struct RoomService final : RpcService {
    RoomService() : RpcService(cluster::ROOM, "Room") {}

    const Typed<room::JoinRequest, room::JoinReply> Join{this, "Join", room::P_::Room_JoinReply()};
    const Untyped<room::InitializeRequest> Initialize{this, "Initialize"};
    const Untyped<room::ReadyRequest> Ready{this, "Ready"};
    const Untyped<room::LeaveRequest> Leave{this, "Leave"};
    const Typed<room::ApplyLockRequest, room::ApplyLockReply> ApplyLock{this, "ApplyLock",
                                                                        room::P_::Room_ApplyLockReply()};
    const Typed<room::SubmitEventRequest, room::SubmitEventReply> SubmitEvent{this, "SubmitEvent",
                                                                              room::P_::Room_SubmitEventReply()};
    const Typed<room::GetEventsRequest, room::GetEventsReply> GetEvents{this, "GetEvents",
                                                                        room::P_::Room_GetEventsReply()};
    const Typed<room::RefreshRequest, room::RefreshReply> Refresh{this, "Refresh", room::P_::Room_RefreshReply()};
    const Typed<room::GetPlayersRequest, room::GetPlayersReply> GetPlayers{this, "GetPlayers",
                                                                           room::P_::Room_GetPlayersReply()};
    const Untyped<room::ChatRequest> Chat{this, "Chat"};
};

namespace AutoParser {

/// Teaches the client the pushes of the auth, hall and room services.
void Regist(PlexorClient& client);

}  // namespace AutoParser
}  // namespace KavriFramework
