/*
 * Keeps handlers and last payloads in two maps by type, so that a payload can be sent again later.
 */
#include "games/quillon/view/DataEventListener.h"

#include <algorithm>

#include "platform/base/PerModule.h"

namespace QuillonApp {
namespace {

PerModule<DataEventListener> hander;

}  // namespace

DataEventListener* DataEventListener::Hander() {
    return &*hander;
}

void DataEventListener::Dispose() {
    // Takes the tables out first, so the bus is already empty while the old contents are
    // destroyed.
    const DataEventListener old = std::exchange(*this, {});
}

void DataEventListener::Remove(std::type_index type, const DelegateBase& identity) {
    std::vector<Handler>& handlers = events[type];
    const auto last = std::ranges::find(handlers.rbegin(), handlers.rend(), identity, &Handler::identity);
    // A reverse iterator's base lies one past its element: for A, B, A the match is index 2, its
    // base 3, and `next` brings that back to 2.
    if (last != handlers.rend()) handlers.erase(std::next(last).base());
}

void DataEventListener::Send(std::type_index type, Payload payload) {
    _data[type] = payload;
    std::vector<Handler>& handlers = events[type];
    std::erase_if(handlers, [](const Handler& handler) { return !handler.identity; });
    // Walks a copy, since a handler may register or remove others during the call.
    for (const Handler& handler : std::vector(handlers)) handler.call(payload);
}

void DataEventListener::Resend(std::type_index type) {
    if (const auto stored = _data.find(type); stored != _data.end() && stored->second) Send(type, stored->second);
}

}  // namespace QuillonApp
