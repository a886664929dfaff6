// The engine: one curl multi handle, driven by the I/O thread's sockets and timer, that carries each exchange's
// transfer from its start, through its redirects, to its end.

#include "platform/net/io/CurlEngine.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>

#include "platform/net/io/CurlTransfer.h"
#include "platform/net/io/IoLoop.h"

namespace Kiln {

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

constexpr long kIdleConnectionsKept = 32;

}  // namespace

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
