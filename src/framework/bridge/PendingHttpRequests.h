#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Delegate.h"

namespace KavriFramework {

/// Gets the outcome of a request that the host performed. On failure the body is the error.
using BridgedHttpHandler = Kiln::Delegate<void(bool success, const std::string& requestId, const std::string& body,
                                               std::int64_t serverTimeMs)>;

/// The bridge's HTTP requests that wait for their replies, by request id, each until its reply comes; a request that
/// the host never answers stays. Main thread only, but for `Awaited` and `FindIn`.
///
/// Their ids are also kept where any thread may read them, so that a text refused unread where it was delivered can be
/// searched there, while it is whole, for the request that it answers.
class PendingHttpRequests {
public:
    PendingHttpRequests() = default;
    PendingHttpRequests(const PendingHttpRequests&) = delete;
    PendingHttpRequests& operator=(const PendingHttpRequests&) = delete;
    ~PendingHttpRequests() { clear(); }

    bool contains(std::string_view id) const { return requests.contains(id); }
    /// Changes nothing when `id` is pending already.
    void emplace(const std::string& id, BridgedHttpHandler handler);
    /// Takes the request out; none when `id` is not pending.
    std::optional<BridgedHttpHandler> extract(std::string_view id);
    void clear();

    /// The ids of the requests pending now, in order. It reads the module's state, which `kiln_destroy` frees: any
    /// thread, but only where the module cannot end meanwhile, as under the lock by which the C API knows it lives.
    static std::vector<std::string> Awaited();

    /// The ids that `BridgeJson::FindCallbackIds` finds in `text` among `awaited` (from `Awaited`, taken before the
    /// search: a reply never comes before its request), each once. What it keeps does not grow with the text: the ids
    /// that it passes over are compared and forgotten. Any thread; it reads nothing of the module's.
    static std::vector<std::string> FindIn(std::string_view text, const std::vector<std::string>& awaited);
    static std::vector<std::string> FindIn(std::u16string_view text, const std::vector<std::string>& awaited);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    std::unordered_map<std::string, BridgedHttpHandler, TextHash, std::equal_to<>> requests;
};

}  // namespace KavriFramework
