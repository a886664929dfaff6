#pragma once

// One exchange as a curl easy handle: its options, its heads, its redirects and the count of its body. Only the
// engine's multi loop uses it.

#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/net/Url.h"
#include "platform/net/io/CurlEngine.h"
#include "platform/net/io/HttpExchange.h"

namespace Kiln {

/// One exchange as an easy handle, over every hop of its redirects. I/O thread only.
///
/// Curl is not let follow redirects itself: it would read a redirect's body and throw it away unseen, however long,
/// even endless. Each hop passes the same head and body callbacks instead, and its body counts in the one count of the
/// bytes that the exchange has read, cut as the final body is; its head counts in one count of the heads. A redirect
/// is followed only to a web address, never from https to http, and to another origin only when it carries nothing of
/// the request's own, neither its headers nor its body.
class CurlEngine::Transfer {
public:
    Transfer(std::shared_ptr<HttpExchange> exchange, std::function<void()> onFinished)
        : exchange(std::move(exchange)), onFinished(std::move(onFinished)) {}

    CURL* Handle() const { return easy.get(); }
    bool Serves(const HttpExchange& other) const { return exchange.get() == &other; }

    /// False when the request is invalid; it has then been finished.
    bool Prepare(const std::filesystem::path& extraCaFile);
    /// True when the exchange goes on to a redirect's target: the handle is then ready to be added again.
    [[nodiscard]] bool Finish(CURLcode code);

private:
    const HttpRequest& Request() const { return exchange->request; }
    bool IsSuccessStatus() const { return status >= 200 && status < 300; }
    /// Whether the hop under way is a redirect that is to be followed once its body has been read.
    bool IsRedirectHop() const { return nextAddress.has_value(); }

    template <class Value>
    void Set(CURLoption option, Value value);
    void SetAddress();
    void SetMethodAndBody();
    void SetHeaders();
    void SetTrust(const std::filesystem::path& extraCaFile);
    void SetCallbacks();

    /// Runs before the request of each hop.
    void OnConnected();
    /// Takes a line as curl gives it, with its line end. False ends the transfer.
    bool OnHeaderLine(std::string_view raw);
    /// An interim reply is followed by another head; a redirect by another hop, whose head is the one published.
    void OnHeadEnd();
    /// Where a reply of that status redirects to, made absolute; nothing when it is no redirect, and nothing when its
    /// `Location` is empty or names no address, which makes it the final reply. Curl takes only an empty one so; one
    /// that names no address it fails as a malformed URL (7.88.1: error 3). Here that reply reaches the caller as any
    /// other error status does, a failure of the network, so that a server that mends it is asked again.
    std::optional<std::string> RedirectTarget(long code) const;
    /// Decides at the redirect's head, before any of its body is taken, whether it is followed.
    void BeginRedirect(const std::string& target, long code);
    /// After a 303, and after a 301 or 302 of a POST, the next request is a GET without a body, as curl makes it; a
    /// 307 or 308 repeats the request as it was. The GET keeps the request's headers, those that described its body
    /// (`Content-Type`) too, as curl does: they stay within the request's origin, and a server reads no body that a GET
    /// lacks. Only a body's framing (`Content-Length`, `Transfer-Encoding`) is never the request's own, on any hop:
    /// curl frames what it sends, so that a GET announces no body.
    bool DropsBody(long code) const;
    void FollowRedirect();

    long ResponseCode() const;
    std::string ReasonPhrase() const;
    /// The final reply's head, once.
    void PublishHead();

    /// The most that `receivedBytes` may reach in the hop under way: the redirects' bodies together take at most
    /// kMostRedirectBodyBytes, whatever the request's limit; the final body takes its whole limit on top.
    std::uint64_t MostReceivedBytes() const;
    /// A body that is announced too long is refused before any of it is taken. A reply to HEAD announces a body that
    /// it does not send.
    void RefuseIfAnnouncedTooLong(std::optional<std::uint64_t> announced);
    void FailAsTooLong();
    void FailAsHeadsTooLong();
    /// Curl's own limit on a trailer line, which it reports as memory that ran out.
    void FailAsTrailerTooLong();
    /// Refuses a target that is never fetched; see `HttpResult::isRefusedTarget`.
    void FailAsRefusedTarget(std::string why);
    /// Ends the transfer at the callback that returns next.
    void Fail(std::string why, HttpEnding ending = HttpEnding::Broken);

    /// Every body counts against the request's limit, a redirect's, an error page's and one for the sink too, and the
    /// transfer ends with the piece that passes it, however the body is framed. A redirect's body is not kept.
    bool OnBody(std::string_view piece);

    void End(HttpEnding ending, std::string error);

    const std::shared_ptr<HttpExchange> exchange;
    const std::function<void()> onFinished;
    /// Of the request as it was made, for which its headers and body are meant.
    Origin origin;
    /// Of the hop under way.
    std::string address;
    std::string method;
    bool sendsBody = false;
    /// Where the redirect under way leads, and its status.
    std::optional<std::string> nextAddress;
    long redirectStatus = 0;
    int redirects = 0;
    /// Of the final reply, once its head has arrived.
    int status = 0;
    /// Of every hop's body, by the I/O thread, which alone writes the shared count; the final body begins at
    /// `bodyStart`.
    std::uint64_t receivedBytes = 0;
    std::uint64_t bodyStart = 0;
    /// Of every hop's head, with its line ends.
    std::uint64_t headBytes = 0;
    /// Between a status line and the blank line after it; lines outside are a chunked body's trailers.
    bool isInHead = false;
    std::string statusLine;
    HttpFields headers;
    std::string failure;
    HttpEnding failureEnding = HttpEnding::Broken;
    bool isTooLong = false;
    bool isRefusedTarget = false;
    char curlError[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), curl_easy_cleanup};
};

}  // namespace Kiln
