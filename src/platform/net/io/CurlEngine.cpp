#include "platform/net/io/CurlEngine.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>

#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/net/Url.h"
#include "platform/net/io/IoLoop.h"

namespace Kiln {

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

constexpr int kMostRedirects = 10;
/// What the bodies of a request's redirects may take together, on top of its final body's limit. They are thrown away,
/// and a real one is a few hundred bytes of HTML; a bundle, whose limit is its exact size, still arrives behind one.
constexpr std::uint64_t kMostRedirectBodyBytes = 16 << 10;
constexpr long kReceiveBufferBytes = 256 << 10;
constexpr long kIdleConnectionsKept = 32;

/// An address that is not fetched is refused as an unreachable host is, so that callers retry and report it alike,
/// with this one line. Its path may name a local file, and is not repeated.
void LogRefusedScheme(std::string_view scheme) {
    Log::Warning(fmt::format("Refused an address of the scheme \"{}\"", Strings::Excerpt(scheme)));
}

/// Why a request cannot be sent; empty when it can. Header values may be secrets and are never quoted.
std::string FaultOf(const HttpRequest& request, const std::optional<Url>& url) {
    if (!url) return "Malformed URL";
    if (!IsValidHeader(request.method, "")) return "Illegal request method";
    for (const auto& [name, value] : request.headers) {
        if (!IsValidHeader(name, value)) return "Illegal character in header " + EncodeUrlComponent(name);
    }
    return {};
}

HttpEnding EndingOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpEnding::Completed;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_PEER_FAILED_VERIFICATION: return HttpEnding::Refused;
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpEnding::Refused;
        case CURLE_URL_MALFORMAT: return HttpEnding::Invalid;
        case CURLE_OPERATION_TIMEDOUT: return HttpEnding::ConnectTimedOut;
        default: return HttpEnding::Broken;
    }
}

bool IsRedirectStatus(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

std::optional<std::string> FieldOf(const HttpFields& fields, std::string_view name) {
    const auto match =
        std::ranges::find_if(fields, [&](const auto& field) { return Strings::EqualsIgnoringCase(field.first, name); });
    return match == fields.end() ? std::nullopt : std::optional(match->second);
}

std::optional<std::uint64_t> AnnouncedLength(const HttpFields& fields) {
    const std::optional<std::string> length = FieldOf(fields, "Content-Length");
    return length ? std::optional(std::strtoull(length->c_str(), nullptr, 10)) : std::nullopt;
}

/// `location` made absolute against `base`, as curl itself resolves it; nothing when it cannot be. Bytes that may not
/// stand in a URL are percent-encoded. Any scheme will do.
std::optional<std::string> Resolved(const std::string& base, const std::string& location) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    constexpr unsigned kAnyScheme = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE;
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), kAnyScheme) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, location.c_str(), kAnyScheme | CURLU_URLENCODE) != CURLUE_OK)
        return std::nullopt;
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
    return std::string(text);
}

}  // namespace

/// One exchange as an easy handle, over every hop of its redirects.
///
/// Curl is not let follow redirects itself: it would read a redirect's body and throw it away unseen, however long,
/// even endless. Each hop passes the same head and body callbacks instead, and its body counts in the one count of the
/// bytes that the exchange has read, cut as the final body is.
class CurlEngine::Transfer {
public:
    Transfer(std::shared_ptr<HttpExchange> exchange, std::function<void()> onFinished)
        : exchange(std::move(exchange)), onFinished(std::move(onFinished)) {}

    CURL* Handle() const { return easy.get(); }
    bool Serves(const HttpExchange& other) const { return exchange.get() == &other; }

    /// False when the request is invalid; it has then been finished.
    bool Prepare(const std::filesystem::path& extraCaFile) {
        const std::optional<Url> url = Url::Parse(Request().url);
        if (std::string fault = FaultOf(Request(), url); !fault.empty()) {
            End(HttpEnding::Invalid, std::move(fault));
            return false;
        }
        if (!IsFetchedScheme(url->scheme)) {
            LogRefusedScheme(url->scheme);
            End(HttpEnding::Refused,
                fmt::format("Only http and https addresses are fetched, not {}", Strings::Excerpt(url->scheme)));
            return false;
        }
        if (curl_easy_setopt(Handle(), CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK) {
            Log::Error("Cannot limit the schemes that a transfer fetches: nothing is fetched");
            End(HttpEnding::Refused, "The schemes that a transfer fetches cannot be limited");
            return false;
        }
        address = EncodeIllegalUrlBytes(Request().url);
        method = Request().method;
        sendsBody = !Request().body.empty() || method == "POST" || method == "PUT";
        SetAddress();
        SetMethodAndBody();
        SetHeaders();
        SetTrust(extraCaFile);
        SetCallbacks();
        return true;
    }

    /// True when the exchange goes on to a redirect's target: the handle is then ready to be added again.
    [[nodiscard]] bool Finish(CURLcode code) {
        if (!failure.empty()) {
            End(failureEnding, std::move(failure));
        } else if (code == CURLE_OK && nextAddress) {
            FollowRedirect();
            return true;
        } else if (code == CURLE_OK) {
            PublishHead();
            // The status line is the server's own text.
            End(HttpEnding::Completed, IsSuccessStatus() ? "" : Strings::Excerpt(statusLine));
        } else {
            End(EndingOf(code), curlError[0] != '\0' ? curlError : curl_easy_strerror(code));
        }
        return false;
    }

private:
    const HttpRequest& Request() const { return exchange->request; }
    bool IsSuccessStatus() const { return status >= 200 && status < 300; }
    /// Whether the hop under way is a redirect that is to be followed once its body has been read.
    bool IsRedirectHop() const { return nextAddress.has_value(); }

    template <class Value>
    void Set(CURLoption option, Value value) {
        curl_easy_setopt(Handle(), option, value);
    }

    void SetAddress() {
        Set(CURLOPT_URL, address.c_str());
        Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        const std::string host = Url::Parse(address).value_or(Url{}).host;
        const bool isLoopback = host == "127.0.0.1" || host == "::1" || host == "localhost";
        // Without a proxy of its own, curl takes the one that the environment names.
        Set(CURLOPT_PROXY, isLoopback ? "" : static_cast<const char*>(nullptr));
    }

    void SetMethodAndBody() {
        if (method == "HEAD") return Set(CURLOPT_NOBODY, 1L);
        if (sendsBody) {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request().body.size()));
            Set(CURLOPT_POSTFIELDS, Request().body.data());
        } else {
            Set(CURLOPT_HTTPGET, 1L);
        }
        const bool isCustom = method != (sendsBody ? "POST" : "GET");
        Set(CURLOPT_CUSTOMREQUEST, isCustom ? method.c_str() : static_cast<const char*>(nullptr));
    }

    void SetHeaders() {
        curl_slist* list = nullptr;
        for (const auto& [name, value] : Request().headers) {
            list = curl_slist_append(list, (value.empty() ? name + ";" : name + ": " + value).c_str());
        }
        // A bare name stops curl from adding that header of its own accord.
        for (const char* unwanted : {"Content-Type:", "Expect:"}) list = curl_slist_append(list, unwanted);
        headerList.reset(list);
        Set(CURLOPT_HTTPHEADER, list);
    }

    void SetTrust(const std::filesystem::path& extraCaFile) {
        if (extraCaFile.empty()) return;
        Set(CURLOPT_CAINFO, extraCaFile.c_str());
        Set(CURLOPT_CAPATH, X509_get_default_cert_dir());
    }

    void SetCallbacks() {
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_ERRORBUFFER, curlError);
        Set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
        Set(CURLOPT_NOPROGRESS, 0L);
        for (const CURLoption data : {CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_XFERINFODATA, CURLOPT_PREREQDATA})
            Set(data, this);
        Set(
            CURLOPT_HEADERFUNCTION, +[](char* bytes, std::size_t, std::size_t count, void* self) {
                return static_cast<Transfer*>(self)->OnHeaderLine(Strings::Trim({bytes, count})) ? count : 0;
            });
        Set(
            CURLOPT_WRITEFUNCTION, +[](char* bytes, std::size_t, std::size_t count, void* self) {
                return static_cast<Transfer*>(self)->OnBody({bytes, count}) ? count : 0;
            });
        Set(
            CURLOPT_XFERINFOFUNCTION, +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
                HttpExchange& shared = *static_cast<Transfer*>(self)->exchange;
                const std::lock_guard lock(shared.mutex);
                shared.progress.uploadedBytes = static_cast<std::uint64_t>(uploaded);
                return 0;
            });
        Set(
            CURLOPT_PREREQFUNCTION, +[](void* self, char*, char*, int, int) {
                static_cast<Transfer*>(self)->OnConnected();
                return CURL_PREREQFUNC_OK;
            });
    }

    /// Runs before the request of each hop.
    void OnConnected() {
        const std::lock_guard lock(exchange->mutex);
        exchange->progress.isConnected = true;
    }

    /// False ends the transfer.
    bool OnHeaderLine(std::string_view line) {
        if (line.starts_with("HTTP/")) {
            statusLine = line;
            headers.clear();
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            headers.emplace_back(line.substr(0, colon), Strings::Trim(line.substr(colon + 1)));
        } else if (line.empty()) {
            OnHeadEnd();
        }
        return failure.empty();
    }

    /// An interim reply is followed by another head; a redirect by another hop, whose head is the one published.
    void OnHeadEnd() {
        const long code = ResponseCode();
        if (code < 200) return;
        const std::optional<std::string> location = FieldOf(headers, "Location");
        const std::optional<std::string> target =
            IsRedirectStatus(code) && location ? Resolved(address, *location) : std::nullopt;
        if (target) return BeginRedirect(*target, code);
        PublishHead();
    }

    /// Decides at the redirect's head, before any of its body is taken, whether it is followed.
    void BeginRedirect(const std::string& target, long code) {
        const std::optional<Url> next = Url::Parse(target);
        const std::string scheme = next ? next->scheme : "unknown";
        if (++redirects > kMostRedirects) return Fail(fmt::format("Gave up after {} redirects", kMostRedirects));
        if (!IsFetchedScheme(scheme) || (scheme == "http" && address.starts_with("https:"))) {
            LogRefusedScheme(scheme);
            return Fail(
                fmt::format("A redirect to an address of the scheme {} is not followed", Strings::Excerpt(scheme)),
                HttpEnding::Refused);
        }
        // The request's headers, such as a login token, would go with it.
        if (!Request().headers.empty() && next->host != Url::Parse(Request().url).value_or(Url{}).host)
            return Fail("Refused to follow a redirect to another host with the request's own headers");
        nextAddress = target;
        redirectStatus = code;
        RefuseIfAnnouncedTooLong(AnnouncedLength(headers));
    }

    /// After a 303, and after a 301 or 302 of a POST, the next request is a GET without a body, as curl makes it; a
    /// 307 or 308 repeats the request as it was.
    void FollowRedirect() {
        const bool becomesGet =
            redirectStatus == 303 || ((redirectStatus == 301 || redirectStatus == 302) && method == "POST");
        if (becomesGet && method != "HEAD") {
            method = "GET";
            sendsBody = false;
        }
        address = *std::exchange(nextAddress, std::nullopt);
        SetAddress();
        SetMethodAndBody();
    }

    long ResponseCode() const {
        long code = 0;
        curl_easy_getinfo(Handle(), CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    std::string ReasonPhrase() const {
        const std::size_t blank = statusLine.find(' ', statusLine.find(' ') + 1);
        return blank == std::string::npos ? "" : statusLine.substr(blank + 1);
    }

    /// The final reply's head, once.
    void PublishHead() {
        if (status != 0) return;
        status = static_cast<int>(ResponseCode());
        bodyStart = receivedBytes;
        const std::optional<std::uint64_t> expected = AnnouncedLength(headers);
        RefuseIfAnnouncedTooLong(expected);

        const std::lock_guard lock(exchange->mutex);
        exchange->progress.status = status;
        exchange->progress.expectedBytes = expected;
        exchange->result = HttpResult{.status = status, .reason = ReasonPhrase(), .headers = std::move(headers)};
    }

    /// The most that `receivedBytes` may reach in the hop under way: the redirects' bodies together take at most
    /// kMostRedirectBodyBytes, and no more than the request's limit either; the final body takes the limit on top.
    std::uint64_t MostReceivedBytes() const {
        const std::uint64_t limit = Request().maxBodyBytes;
        return IsRedirectHop() ? std::min(limit, kMostRedirectBodyBytes) : bodyStart + limit;
    }

    /// A body that is announced too long is refused before any of it is taken. A reply to HEAD announces a body that
    /// it does not send.
    void RefuseIfAnnouncedTooLong(std::optional<std::uint64_t> announced) {
        if (announced && method != "HEAD" && *announced > MostReceivedBytes() - receivedBytes) FailAsTooLong();
    }

    void FailAsTooLong() {
        isTooLong = true;
        Fail(IsRedirectHop() ? fmt::format("A redirect's body is longer than the {} bytes allowed", MostReceivedBytes())
                             : fmt::format("The reply is longer than the {} bytes allowed", Request().maxBodyBytes));
    }

    /// Ends the transfer at the callback that returns next.
    void Fail(std::string why, HttpEnding ending = HttpEnding::Broken) {
        failure = std::move(why);
        failureEnding = ending;
    }

    /// Every body counts against the request's limit, a redirect's, an error page's and one for the sink too, and the
    /// transfer ends with the piece that passes it, however the body is framed. A redirect's body is not kept.
    bool OnBody(std::string_view piece) {
        try {
            if (!IsRedirectHop()) PublishHead();
            if (!failure.empty()) return false;
            if (receivedBytes + piece.size() > MostReceivedBytes()) {
                FailAsTooLong();
                return false;
            }
            receivedBytes += piece.size();
            if (IsRedirectHop()) return true;

            const bool isForSink = Request().sink && IsSuccessStatus();
            if (isForSink) Request().sink(piece);
            const std::lock_guard lock(exchange->mutex);
            exchange->progress.downloadedBytes = receivedBytes - bodyStart;
            if (!isForSink) exchange->result.body += piece;
            return true;
        } catch (const std::exception& error) {
            Fail(error.what());
            return false;
        }
    }

    void End(HttpEnding ending, std::string error) {
        {
            const std::lock_guard lock(exchange->mutex);
            exchange->result.ending = ending;
            exchange->result.error = std::move(error);
            exchange->result.isTooLong = isTooLong && ending == HttpEnding::Broken;
        }
        onFinished();
    }

    const std::shared_ptr<HttpExchange> exchange;
    const std::function<void()> onFinished;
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
    std::string statusLine;
    HttpFields headers;
    std::string failure;
    HttpEnding failureEnding = HttpEnding::Broken;
    bool isTooLong = false;
    char curlError[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), curl_easy_cleanup};
};

/// The multi handle, with its sockets and its timer on the loop.
class CurlEngine::Multi {
public:
    Multi(IoLoop& loop, std::filesystem::path extraCaFile)
        : loop(loop), extraCaFile(std::move(extraCaFile)), timer(loop.GetContext()) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle = curl_multi_init();
        curl_multi_setopt(handle, CURLMOPT_MAXCONNECTS, kIdleConnectionsKept);
        curl_multi_setopt(handle, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(
            handle, CURLMOPT_SOCKETFUNCTION, +[](CURL*, curl_socket_t socket, int wanted, void* self, void*) {
                return static_cast<Multi*>(self)->WatchSocket(socket, wanted) ? 0 : -1;
            });
        curl_multi_setopt(handle, CURLMOPT_TIMERDATA, this);
        curl_multi_setopt(
            handle, CURLMOPT_TIMERFUNCTION, +[](CURLM*, long milliseconds, void* self) {
                static_cast<Multi*>(self)->SetTimer(milliseconds);
                return 0;
            });
    }

    ~Multi() {
        while (!transfers.empty()) Remove(transfers.begin()->first);
        curl_multi_cleanup(handle);
        for (auto& [socket, watch] : watches) watch->End();
        curl_global_cleanup();
    }

    void Add(std::unique_ptr<Transfer> transfer) {
        if (!transfer->Prepare(extraCaFile)) return;
        HandOverSockets(transfer->Handle());
        // Starting here rather than from curl's timer keeps the order in which the requests were made.
        if (Launch(std::move(transfer))) Act(CURL_SOCKET_TIMEOUT, 0);
    }

    void Cancel(const HttpExchange& exchange) {
        const auto match =
            std::ranges::find_if(transfers, [&](const auto& entry) { return entry.second->Serves(exchange); });
        if (match != transfers.end()) Remove(match->first);
    }

private:
    /// Curl's socket as the reactor sees it: through a duplicate that only the watch closes. Curl may close its own
    /// number before it says CURL_POLL_REMOVE (it does so for a connection still being made when its transfer is
    /// removed), and by then the number can belong to a file of another thread, which the reactor must not touch. The
    /// duplicate keeps such a socket open until that CURL_POLL_REMOVE, later in the same call into curl.
    /// `wanted` and `pending` hold CURL_POLL_IN and CURL_POLL_OUT.
    struct Watch {
        Watch(asio::io_context& context, curl_socket_t socket) : socket(socket), descriptor(context) {}
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() { End(); }

        /// False when the socket cannot be watched.
        bool Open() {
            const int duplicate = fcntl(socket, F_DUPFD_CLOEXEC, 0);
            if (duplicate < 0) return false;
            error_code error;
            descriptor.assign(duplicate, error);
            if (error) close(duplicate);
            return !error;
        }

        /// Deregisters while the duplicate is still open, then closes it. Waits still pending find it closed.
        void End() {
            if (descriptor.is_open()) close(descriptor.release());
        }

        const curl_socket_t socket;
        asio::posix::stream_descriptor descriptor;
        int wanted = 0;
        int pending = 0;
    };

    /// Connections outlive the transfer that opened them, so these callbacks get the loop and the multi handle.
    void HandOverSockets(CURL* easy) {
        curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &loop);
        curl_easy_setopt(
            easy, CURLOPT_SOCKOPTFUNCTION, +[](void* owner, curl_socket_t socket, curlsocktype) {
                static_cast<IoLoop*>(owner)->TrackSocket(socket);
                return CURL_SOCKOPT_OK;
            });
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
        curl_easy_setopt(
            easy, CURLOPT_CLOSESOCKETFUNCTION, +[](void* self, curl_socket_t socket) {
                static_cast<Multi*>(self)->CloseSocket(socket);
                return 0;
            });
    }

    /// False when curl does not take the transfer; it has then been finished.
    bool Launch(std::unique_ptr<Transfer> transfer) {
        CURL* easy = transfer->Handle();
        if (curl_multi_add_handle(handle, easy) != CURLM_OK) {
            [[maybe_unused]] const bool goesOn = transfer->Finish(CURLE_FAILED_INIT);
            return false;
        }
        transfers.emplace(easy, std::move(transfer));
        return true;
    }

    std::unique_ptr<Transfer> Remove(CURL* easy) {
        curl_multi_remove_handle(handle, easy);
        return std::move(transfers.extract(easy).mapped());
    }

    /// When curl closes a socket through this, the watch ends while the number is still curl's.
    void CloseSocket(curl_socket_t socket) {
        Unwatch(socket);
        loop.CloseSocket(socket);
    }

    void Unwatch(curl_socket_t socket) {
        if (auto removed = watches.extract(socket)) removed.mapped()->End();
    }

    bool WatchSocket(curl_socket_t socket, int wanted) {
        if (wanted == CURL_POLL_REMOVE) {
            Unwatch(socket);
            return true;
        }
        std::shared_ptr<Watch>& watch = watches[socket];
        if (!watch) {
            watch = std::make_shared<Watch>(loop.GetContext(), socket);
            if (!watch->Open()) {
                watches.erase(socket);
                return false;
            }
        }
        watch->wanted = wanted;
        Await(watch);
        return true;
    }

    void Await(const std::shared_ptr<Watch>& watch) {
        if (!watch->descriptor.is_open()) return;
        for (const int direction : {CURL_POLL_IN, CURL_POLL_OUT}) {
            if ((watch->wanted & direction) == 0 || (watch->pending & direction) != 0) continue;
            watch->pending |= direction;
            const bool isRead = direction == CURL_POLL_IN;
            watch->descriptor.async_wait(
                isRead ? asio::posix::stream_descriptor::wait_read : asio::posix::stream_descriptor::wait_write,
                [this, watch, direction, isRead](error_code) {
                    watch->pending &= ~direction;
                    if (!watch->descriptor.is_open()) return;
                    Act(watch->socket, isRead ? CURL_CSELECT_IN : CURL_CSELECT_OUT);
                    Await(watch);
                });
        }
    }

    void SetTimer(long milliseconds) {
        timer.cancel();
        if (milliseconds == 0) return loop.Post([this] { Act(CURL_SOCKET_TIMEOUT, 0); });
        if (milliseconds < 0) return;
        timer.expires_after(std::chrono::milliseconds(milliseconds));
        timer.async_wait([this](error_code error) {
            if (!error) Act(CURL_SOCKET_TIMEOUT, 0);
        });
    }

    void Act(curl_socket_t socket, int events) {
        int count = 0;
        curl_multi_socket_action(handle, socket, events, &count);
        while (const CURLMsg* message = curl_multi_info_read(handle, &count)) {
            const CURLcode code = message->data.result;
            std::unique_ptr<Transfer> transfer = Remove(message->easy_handle);
            // The next hop starts from curl's timer, as the handle is added.
            if (transfer->Finish(code)) Launch(std::move(transfer));
        }
    }

    IoLoop& loop;
    const std::filesystem::path extraCaFile;
    asio::steady_timer timer;
    CURLM* handle = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::map<curl_socket_t, std::shared_ptr<Watch>> watches;
};

CurlEngine::CurlEngine(IoLoop& loop, std::filesystem::path extraCaFile)
    : loop(loop), multi(std::make_unique<Multi>(loop, std::move(extraCaFile))) {}

CurlEngine::~CurlEngine() = default;

void CurlEngine::Start(std::shared_ptr<HttpExchange> exchange, std::function<void()> onFinished) {
    loop.Post([this, exchange = std::move(exchange), onFinished = std::move(onFinished)] {
        multi->Add(std::make_unique<Transfer>(exchange, onFinished));
    });
}

void CurlEngine::Cancel(std::shared_ptr<HttpExchange> exchange) {
    loop.Post([this, exchange = std::move(exchange)] { multi->Cancel(*exchange); });
}

}  // namespace Kiln
