/*
 * Formats the app server's envelope as one line, including the whole body and the raw payload.
 */
#include "framework/http/HttpResponse.h"

#include <fmt/core.h>

namespace KavriFramework {

std::string HttpResponse::ToString() const {
    return fmt::format("errno: {}, error: {}, serverTime: {}, text: {}, data: {}", errno_, error, serverTime, text,
                       data.text);
}

}  // namespace KavriFramework
