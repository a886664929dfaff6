#pragma once

#include "auth/auth.pb.h"
#include "games/echo/echo.pb.h"
#include "hall/hall.pb.h"
#include "room/room.pb.h"

// The reply parsers of each package: the default instance of each typed reply, with which the service stubs read
// replies. The tables are called `P_` because a leading underscore before a capital is reserved, and some C libraries'
// <ctype.h>, Android's among them, define `_P`.

namespace room {

struct P_ {
    static const JoinReply& Room_JoinReply() { return JoinReply::default_instance(); }
    static const ApplyLockReply& Room_ApplyLockReply() { return ApplyLockReply::default_instance(); }
    static const SubmitEventReply& Room_SubmitEventReply() { return SubmitEventReply::default_instance(); }
    static const GetEventsReply& Room_GetEventsReply() { return GetEventsReply::default_instance(); }
    static const RefreshReply& Room_RefreshReply() { return RefreshReply::default_instance(); }
    static const GetPlayersReply& Room_GetPlayersReply() { return GetPlayersReply::default_instance(); }
};

}  // namespace room

namespace hall {

struct P_ {
    static const PingResponse& Hall_PingResponse() { return PingResponse::default_instance(); }
    static const ApplyMatchResult& Hall_ApplyMatchResult() { return ApplyMatchResult::default_instance(); }
};

}  // namespace hall

namespace echo {

struct P_ {
    static const EchoReply& Echo_EchoReply() { return EchoReply::default_instance(); }
};

}  // namespace echo

namespace auth {

struct P_ {
    static const AuthReply& Auth_AuthReply() { return AuthReply::default_instance(); }
};

}  // namespace auth
