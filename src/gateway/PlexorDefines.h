/*
 * Holds the strings by which the gateway's events and remote methods are known: the first group
 * names messages for the message center, the second the operations that a service stub looks up.
 */
#pragma once

namespace KavriFramework::PlexorDefines {

namespace NetMessageType {
// Carries the client's state as its argument.
inline constexpr const char* SocketDisconnect = "SocketDisconnect";
// Sent when a reconnect is asked for after five have been used up.
inline constexpr const char* ReConnectFail = "ReConnectFail";
inline constexpr const char* ResponseRefreshTimeOut = "ResponseRefreshTimeOut";
// Carries the whole reply, so a listener has to parse the body itself.
inline constexpr const char* ResponseServerPush = "ResponseServerPush";
}  // namespace NetMessageType

namespace ServiceRpcMethod {
inline constexpr const char* Auth_Authorize = "Authorize";
inline constexpr const char* Echo_Echo = "Echo";
inline constexpr const char* TarvoHall_SingleGame = "SingleGame";
inline constexpr const char* TarvoHall_ApplyMatch = "ApplyMatch";
inline constexpr const char* TarvoHall_CancelMatch = "CancelMatch";
inline constexpr const char* TarvoRoom_Join = "Join";
// The lookup goes by the string, which can differ from the constant's name, as here.
inline constexpr const char* TarvoRoom_InitializeState = "Initialize";
inline constexpr const char* TarvoRoom_Ready = "Ready";
inline constexpr const char* TarvoRoom_Leave = "Leave";
inline constexpr const char* TarvoRoom_SubmitEvent = "SubmitEvent";
inline constexpr const char* TarvoRoom_ApplyLock = "ApplyLock";
inline constexpr const char* TarvoRoom_GetEvents = "GetEvents";
inline constexpr const char* TarvoRoom_Refresh = "Refresh";
inline constexpr const char* TarvoRoom_GetPlayers = "GetPlayers";
inline constexpr const char* TarvoRoom_Danmaku = "Chat";
}  // namespace ServiceRpcMethod

}  // namespace KavriFramework::PlexorDefines
