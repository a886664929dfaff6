#pragma once

#include "platform/base/Enums.h"

namespace KavriFramework {

BOOST_DEFINE_ENUM_CLASS(NetState, CLOSED, CONNECTING, CONNECTED, DISCONNECTED, TIMEOUT, ERROR)

/// There is no UDP channel: the value records that an address named no supported scheme.
BOOST_DEFINE_ENUM_CLASS(NetType, TCP, Websocket, UDP)

}  // namespace KavriFramework
