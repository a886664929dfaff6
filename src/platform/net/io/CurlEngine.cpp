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

constexpr long kMostRedirects = 10;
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

}  // namespace

/// One exchange as an easy handle.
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
        if (!SetTarget(*url)) {
            Log::Error("Cannot limit the schemes that a transfer fetches: nothing is fetched");
            End(HttpEnding::Refused, "The schemes that a transfer fetches cannot be limited");
            return false;
        }
        SetMethodAndBody();
        SetHeaders();
        SetTrust(extraCaFile);
        SetCallbacks();
        return true;
    }

    void Finish(CURLcode code) {
        if (code == CURLE_OK && !failure.empty()) return End(HttpEnding::Broken, std::move(failure));
        if (code == CURLE_OK) {
            PublishHead();
            // The status line is the server's own text.
            return End(HttpEnding::Completed, IsSuccessStatus() ? "" : Strings::Excerpt(statusLine));
        }
        if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            // Only a redirect reaches a scheme that is not fetched; curl's text would not name it.
            const std::string scheme = SchemeReached();
            LogRefusedScheme(scheme);
            failure =
                fmt::format("A redirect to an address of the scheme {} is not followed", Strings::Excerpt(scheme));
        }
        if (failure.empty()) failure = curlError[0] != '\0' ? curlError : curl_easy_strerror(code);
        End(EndingOf(code), std::move(failure));
    }

private:
    const HttpRequest& Request() const { return exchange->request; }
    bool IsSuccessStatus() const { return status >= 200 && status < 300; }

    template <class Value>
    void Set(CURLoption option, Value value) {
        curl_easy_setopt(Handle(), option, value);
    }

    /// False when the schemes fetched cannot be limited, and the transfer must not be made.
    [[nodiscard]] bool SetTarget(const Url& url) {
        Set(CURLOPT_URL, EncodeIllegalUrlBytes(Request().url).c_str());
        const bool isLimited = curl_easy_setopt(Handle(), CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                               curl_easy_setopt(Handle(), CURLOPT_REDIR_PROTOCOLS_STR,
                                                url.scheme == "https" ? "https" : "http,https") == CURLE_OK;
        if (!isLimited) return false;
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, kMostRedirects);
        Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (url.host == "127.0.0.1" || url.host == "::1" || url.host == "localhost") Set(CURLOPT_PROXY, "");
        return true;
    }

    void SetMethodAndBody() {
        const HttpRequest& request = Request();
        if (request.method == "HEAD") return Set(CURLOPT_NOBODY, 1L);
        const bool hasBody = !request.body.empty() || request.method == "POST" || request.method == "PUT";
        if (hasBody) {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            Set(CURLOPT_POSTFIELDS, request.body.data());
        }
        if (request.method != (hasBody ? "POST" : "GET")) Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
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
                return static_cast<Transfer*>(self)->OnConnected() ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
            });
    }

    /// Runs before each request of a chain of redirects; false stops the chain.
    bool OnConnected() {
        if (IsLeakingHeaders()) {
            failure = "Refused to follow a redirect to another host with the request's own headers";
            return false;
        }
        const std::lock_guard lock(exchange->mutex);
        exchange->progress.isConnected = true;
        return true;
    }

    /// The scheme of the address that the transfer has reached, through its redirects.
    std::string SchemeReached() const {
        char* current = nullptr;
        curl_easy_getinfo(Handle(), CURLINFO_EFFECTIVE_URL, &current);
        const std::optional<Url> url = Url::Parse(current ? current : "");
        return url ? url->scheme : "unknown";
    }

    /// Curl repeats custom headers, such as a login token, wherever it is redirected to.
    bool IsLeakingHeaders() const {
        char* current = nullptr;
        curl_easy_getinfo(Handle(), CURLINFO_EFFECTIVE_URL, &current);
        if (Request().headers.empty() || !current) return false;
        return Url::Parse(current).value_or(Url{}).host != Url::Parse(Request().url).value_or(Url{}).host;
    }

    /// False ends the transfer.
    bool OnHeaderLine(std::string_view line) {
        if (line.starts_with("HTTP/")) {
            statusLine = line;
            headers.clear();
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            headers.emplace_back(line.substr(0, colon), Strings::Trim(line.substr(colon + 1)));
        } else if (line.empty()) {
            // Interim replies and redirects are followed by another head.
            const long code = ResponseCode();
            if (code >= 200 && (code < 300 || code >= 400)) PublishHead();
        }
        return failure.empty();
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

    void PublishHead() {
        if (status != 0) return;
        status = static_cast<int>(ResponseCode());
        HttpResult head{.status = status, .reason = ReasonPhrase(), .headers = std::move(headers)};
        const std::optional<std::string> length = head.Header("Content-Length");

        const std::optional<std::uint64_t> expected =
            length ? std::optional(std::strtoull(length->c_str(), nullptr, 10)) : std::nullopt;
        // A body that is announced too long is refused before any of it is taken. A reply to HEAD announces a body
        // that it does not send.
        if (expected > Request().maxBodyBytes && Request().method != "HEAD") FailAsTooLong();

        const std::lock_guard lock(exchange->mutex);
        exchange->progress.status = status;
        exchange->progress.expectedBytes = expected;
        exchange->result = std::move(head);
    }

    void FailAsTooLong() {
        isTooLong = true;
        failure = fmt::format("The reply is longer than the {} bytes allowed", Request().maxBodyBytes);
    }

    /// Every body counts against the request's limit, an error page's and one for the sink too, and the transfer ends
    /// with the piece that passes it, however the body is framed.
    bool OnBody(std::string_view piece) {
        try {
            PublishHead();
            if (!failure.empty()) return false;
            if (receivedBytes + piece.size() > Request().maxBodyBytes) {
                FailAsTooLong();
                return false;
            }
            receivedBytes += piece.size();

            const bool isForSink = Request().sink && IsSuccessStatus();
            if (isForSink) Request().sink(piece);
            const std::lock_guard lock(exchange->mutex);
            exchange->progress.downloadedBytes = receivedBytes;
            if (!isForSink) exchange->result.body += piece;
            return true;
        } catch (const std::exception& error) {
            failure = error.what();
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
    int status = 0;
    /// Of the body, by the I/O thread, which alone writes the shared count.
    std::uint64_t receivedBytes = 0;
    std::string statusLine;
    HttpFields headers;
    std::string failure;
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
        CURL* easy = transfer->Handle();
        HandOverSockets(easy);
        if (curl_multi_add_handle(handle, easy) != CURLM_OK) return transfer->Finish(CURLE_FAILED_INIT);
        transfers.emplace(easy, std::move(transfer));
        // Starting here rather than from curl's timer keeps the order in which the requests were made.
        Act(CURL_SOCKET_TIMEOUT, 0);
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
            Remove(message->easy_handle)->Finish(code);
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
