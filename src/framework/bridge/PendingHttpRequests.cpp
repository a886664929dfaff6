/*
 * Keeps each waiting handler in the object's own map and mirrors its id in a set shared by the
 * module, which a mutex guards. Adding, taking out and clearing change both, so the set follows
 * the map. A search first copies the ids under the lock and then scans the text without it, so a
 * long text does not hold up the main thread.
 */
#include "framework/bridge/PendingHttpRequests.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "framework/bridge/BridgeJson.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {

using namespace Kiln;

namespace {

/// The ids of the pending requests, for the threads that deliver the host's texts.
struct AwaitedIds {
    std::mutex lock;
    std::set<std::string, std::less<>> ids;
};

PerModule<AwaitedIds> awaited;

template <class Char>
std::vector<std::string> FindAmong(std::basic_string_view<Char> text, const std::vector<std::string>& ids) {
    // With nothing awaited no id could match, so the text is not scanned.
    if (ids.empty()) return {};
    // Binary search needs `ids` in ascending order. `Awaited` copies them from an ordered set, so
    // its result fits as it is.
    return BridgeJson::FindCallbackIds(
        text, [&](std::string_view id) { return std::binary_search(ids.begin(), ids.end(), id, std::less<>()); });
}

}  // namespace

void PendingHttpRequests::emplace(const std::string& id, BridgedHttpHandler handler) {
    // For an id already pending, the old handler stays and the set is left alone.
    if (!requests.try_emplace(id, std::move(handler)).second) return;
    const std::scoped_lock held(awaited->lock);
    awaited->ids.insert(id);
}

std::optional<BridgedHttpHandler> PendingHttpRequests::extract(std::string_view id) {
    const auto found = requests.find(id);
    if (found == requests.end()) return std::nullopt;
    BridgedHttpHandler handler = std::move(found->second);
    {
        const std::scoped_lock held(awaited->lock);
        if (const auto published = awaited->ids.find(id); published != awaited->ids.end())
            awaited->ids.erase(published);
    }
    requests.erase(found);
    return handler;
}

void PendingHttpRequests::clear() {
    // After the module's state is gone, as when the bridge outlives it, there is nothing left to take out.
    if (AwaitedIds* const published = awaited.IfCreated()) {
        const std::scoped_lock held(published->lock);
        // The set is shared, so just the ids held by this object are taken out, not the whole set.
        for (const auto& [id, handler] : requests) {
            if (const auto found = published->ids.find(id); found != published->ids.end()) published->ids.erase(found);
        }
    }
    requests.clear();
}

std::vector<std::string> PendingHttpRequests::Awaited() {
    const std::scoped_lock held(awaited->lock);
    return {awaited->ids.begin(), awaited->ids.end()};
}

std::vector<std::string> PendingHttpRequests::FindIn(std::string_view text, const std::vector<std::string>& ids) {
    return FindAmong(text, ids);
}

std::vector<std::string> PendingHttpRequests::FindIn(std::u16string_view text, const std::vector<std::string>& ids) {
    return FindAmong(text, ids);
}

}  // namespace KavriFramework
