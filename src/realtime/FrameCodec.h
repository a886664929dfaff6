#pragma once

#include <string>
#include <string_view>

#include "realtime/Protocol.h"

/// The two JSON forms of the channel. Any thread.
namespace KavriFramework::FrameCodec {

/// Every field, set or not, under its capitalised name; bytes as arrays of numbers, absent messages as null.
std::string SerializeCommand(const Protocol::Command& cmd);

/// Reads the protobuf JSON mapping, strictly, except that a payload may be a JSON object, which becomes its indented
/// text. Throws for anything else.
Protocol::Reply ConvertJsonToReply(std::string_view json);

}  // namespace KavriFramework::FrameCodec
