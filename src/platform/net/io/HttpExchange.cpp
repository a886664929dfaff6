/*
 * Gives other threads a view of a reply while it still grows: each method copies or moves under
 * the one mutex, so no reference escapes.
 */
#include "platform/net/io/HttpExchange.h"

namespace Kiln {

HttpProgress HttpExchange::Progress() const {
    const std::lock_guard lock(mutex);
    return progress;
}

std::string HttpExchange::CopyBody(std::size_t offset, std::size_t count) const {
    const std::lock_guard lock(mutex);
    return offset < result.body.size() ? result.body.substr(offset, count) : std::string();
}

HttpResult HttpExchange::TakeResult() {
    const std::lock_guard lock(mutex);
    return std::exchange(result, {});
}

}  // namespace Kiln
