#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kiln {

/// Headers or form fields, in the order in which they travel. A name may occur more than once.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    /// For a request that names no limit of its own: more than any reply of this program's servers needs, far less
    /// than a phone can spare several times over.
    static constexpr std::uint64_t kDefaultMaxBodyBytes = 8u << 20;

    /// http or https; any other scheme is refused as an unreachable host is. Bytes that are illegal in a URL are
    /// percent-encoded; nothing else is touched.
    std::string url;
    std::string method = "GET";
    /// Sent in order, but for those that would frame a body (`Content-Length`, `Transfer-Encoding`): the transfer
    /// frames the body that it sends, and a redirect that drops the body sends none.
    HttpFields headers;
    std::string body;
    /// Seconds on `Clock` for the whole exchange; 0 for no limit. Whatever the two time-outs are, an exchange that
    /// moves fewer bytes over a window than the floor on the rate asks ends as `TimedOut`
    /// (`TransferTime::kFloorBytes`).
    double timeout = 0;
    /// Seconds on `Clock` in which no byte moves; 0 for no limit.
    double stallTimeout = 0;
    /// The most bytes that the body may have, whether it is kept, streamed to `sink` or an error page. The exchange
    /// fails as `Broken`, marked `HttpResult::isTooLong`, as soon as a longer body is announced or its bytes pass the
    /// limit, an endless one too. The bodies of redirects, which are thrown away, count and fail alike: together they
    /// may take 16 KB on top of this limit, whatever it is, and the final body takes the whole limit.
    std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
    /// Takes the body of a successful (2xx) reply piece by piece, in place of `HttpResult::body`. It runs on the I/O
    /// thread, perhaps once more after an abort, so it must own what it uses. An exception fails the exchange.
    std::function<void(std::string_view piece)> sink;

    /// Replaces every header of that name, in any letter case.
    void SetHeader(std::string name, std::string value);
    void SetJsonBody(std::string json);
    void SetFormBody(const HttpFields& fields);
    void SetMultipartBody(const HttpFields& fields);
};

struct HttpProgress {
    bool isConnected = false;
    /// The final reply's status, once its head has arrived; 0 before.
    int status = 0;
    std::uint64_t uploadedBytes = 0;
    std::uint64_t downloadedBytes = 0;
    /// The announced length of the body.
    std::optional<std::uint64_t> expectedBytes;

    bool operator==(const HttpProgress&) const = default;
};

enum class HttpEnding {
    Completed,  ///< A whole reply arrived, of whatever status.
    Refused,    ///< No connection: unknown host, closed port, a certificate that is not accepted, or no web address.
    Broken,     ///< The exchange began and went wrong.
    Invalid,    ///< Nothing was sent: a bad URL, method or header.
    ConnectTimedOut,
    TimedOut,
    Aborted,
};

struct HttpResult {
    HttpEnding ending = HttpEnding::Completed;
    /// 0 until a reply's head has arrived.
    int status = 0;
    std::string reason;
    HttpFields headers;
    /// As much as arrived.
    std::string body;
    /// Empty on success; "HTTP/1.1 404 Not Found" for such a status; otherwise what went wrong.
    std::string error;
    /// The body passed `HttpRequest::maxBodyBytes`, as announced or as it came, or the heads of all hops together
    /// passed 300 KB, and the exchange ended `Broken`.
    bool isTooLong = false;
    /// The address, or a redirect's target, is one that is never fetched (a scheme other than http and https, a step
    /// down from https to http, another origin than the request's own headers or body are for), and the exchange
    /// ended `Refused`. Asking again would meet the same refusal.
    bool isRefusedTarget = false;

    bool HasSuccessStatus() const { return status >= 200 && status < 300; }
    bool IsSuccess() const { return ending == HttpEnding::Completed && HasSuccessStatus(); }
    /// Whether the server gave its file: a success, or a success status whose body is over its limit. Such a file has
    /// arrived unusable, and asking for it again at once would bring the same bytes.
    bool HasArrived() const { return HasSuccessStatus() && (ending == HttpEnding::Completed || isTooLong); }
    std::optional<std::string> Header(std::string_view name) const;
};

/// Whether a header can be sent as it stands: its name is a token and its value holds no CR, LF or NUL.
bool IsValidHeader(std::string_view name, std::string_view value);

}  // namespace Kiln
