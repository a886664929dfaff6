#pragma once

#include <cstdint>
#include <string>

#include "games/quillon/Quillon.h"
#include "platform/base/Delegate.h"
#include "platform/base/JsonRecord.h"

namespace QuillonApp {

/// How a request to the game's server ended.
struct HttpReply {
    /// Throws `JsonError`, also for a reply without data.
    template <class Record>
    Record Read() const {
        auto record = FromJsonText<std::optional<Record>>(data);
        if (!record) throw JsonError("the reply holds no data");
        return std::move(*record);
    }

    bool success = false;
    std::string data;             ///< JSON; after a failure, empty or an error text.
    std::int64_t serverTime = 0;  ///< Unix milliseconds.
};

/// Called at most once, and never after the launch that asked has ended.
using ReplyHandler = Delegate<void(const HttpReply&)>;

}  // namespace QuillonApp
