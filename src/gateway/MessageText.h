#pragma once

#include <string>

namespace google::protobuf {
class Message;
}

namespace KavriFramework {

using ProtoMessage = google::protobuf::Message;

/// A message's JSON form, for log lines, cut as outside text is. The only way to write one: it leaves out an
/// `AuthRequest`'s token.
std::string ToMessageText(const ProtoMessage& message);

}  // namespace KavriFramework
