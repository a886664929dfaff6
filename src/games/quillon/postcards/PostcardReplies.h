#pragma once

#include <optional>
#include <string_view>

#include "games/quillon/server/HttpReply.h"
#include "platform/base/FunctionRef.h"

namespace QuillonApp {

/// Runs `read` on a successful reply. A failed reply is logged as `failure`, and what `read` throws as the error line
/// `unreadable`. Both are formats that may name {result}; the second also {message} and {stack}.
void ReadOrLog(const HttpReply& reply, std::string_view failure, std::string_view unreadable, FunctionRef<void()> read);

/// The reply's record; nothing, and a line in the log, when it failed or cannot be read.
template <class Record>
std::optional<Record> ReadReply(const HttpReply& reply, std::string_view failure, std::string_view unreadable) {
    std::optional<Record> record;
    ReadOrLog(reply, failure, unreadable, [&] { record = reply.Read<Record>(); });
    return record;
}

}  // namespace QuillonApp
