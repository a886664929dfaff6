#pragma once

#include "auth/auth.pb.h"
#include "cluster/enum.pb.h"
#include "games/echo/echo.pb.h"
#include "gateway/RpcService.h"
#include "hall/hall.pb.h"
#include "room/room.pb.h"
#include "room/tarvo.pb.h"

namespace KavriFramework {

struct AuthService final : RpcService {
    AuthService() : RpcService(cluster::AUTH, "Auth") {}

    const Typed<auth::AuthRequest, auth::AuthReply> Authorize{this, "Authorize"};
};

struct EchoService final : RpcService {
    EchoService() : RpcService(cluster::ECHO, "Echo") {}

    const Typed<echo::EchoRequest, echo::EchoReply> Echo{this, "Echo"};
};

struct HallService final : RpcService {
    HallService() : RpcService(cluster::HALL, "Hall") {}

    const Typed<hall::PingRequest, hall::PingResponse> Ping{this, "Ping"};
    /// The outcomes of these two arrive as pushes.
    const Untyped<hall::ApplyMatchRequest> ApplyMatch{this, "ApplyMatch"};
    const Untyped<hall::CancelMatchRequest> CancelMatch{this, "CancelMatch"};
    const Typed<hall::ApplyMatchRequest, hall::ApplyMatchResult> SingleGame{this, "SingleGame"};
};

struct RoomService final : RpcService {
    RoomService() : RpcService(cluster::ROOM, "Room") {}

    const Typed<room::JoinRequest, room::JoinReply> Join{this, "Join"};
    const Untyped<room::InitializeRequest> Initialize{this, "Initialize"};
    const Untyped<room::ReadyRequest> Ready{this, "Ready"};
    const Untyped<room::LeaveRequest> Leave{this, "Leave"};
    const Typed<room::ApplyLockRequest, room::ApplyLockReply> ApplyLock{this, "ApplyLock"};
    const Typed<room::SubmitEventRequest, room::SubmitEventReply> SubmitEvent{this, "SubmitEvent"};
    const Typed<room::GetEventsRequest, room::GetEventsReply> GetEvents{this, "GetEvents"};
    const Typed<room::RefreshRequest, room::RefreshReply> Refresh{this, "Refresh"};
    const Typed<room::GetPlayersRequest, room::GetPlayersReply> GetPlayers{this, "GetPlayers"};
    const Untyped<room::ChatRequest> Chat{this, "Chat"};
};

namespace AutoParser {

/// Teaches the client the pushes of the auth, hall and room services.
void Regist(PlexorClient& client);

}  // namespace AutoParser
}  // namespace KavriFramework
