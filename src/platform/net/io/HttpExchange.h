#pragma once

#include <mutex>

#include "platform/net/HttpMessage.h"

namespace Kiln {

/// A request and its growing reply: filled on the I/O thread, readable from any.
class HttpExchange {
public:
    explicit HttpExchange(HttpRequest request) : request(std::move(request)) {}

    HttpProgress Progress() const;
    /// Up to `count` bytes of the body so far, from `offset` on.
    std::string CopyBody(std::size_t offset, std::size_t count) const;
    /// Moves out the reply as it stands; whatever arrives afterwards is lost.
    HttpResult TakeResult();

    const HttpRequest request;

private:
    friend class CurlEngine;

    mutable std::mutex mutex;
    HttpProgress progress;
    HttpResult result;
};

}  // namespace Kiln
