/*
 * Runs one HTTP request for the main thread while the curl engine carries the exchange. The
 * constructor starts the exchange and its timers. It ends either through the engine's posted
 * completion or through `CutShort`, which serves refusals, time-outs and aborts. Both ways meet in
 * `Finish`; a completion that arrives after a cut finds `isDone` set and is ignored.
 */
#include "platform/net/HttpTransfer.h"

#include <algorithm>

#include "platform/base/Threads.h"
#include "platform/net/NetworkState.h"
#include "platform/net/RateWindow.h"
#include "platform/net/TransferTime.h"

namespace Kiln {
namespace {

// Sets how late a stall can be noticed: a limit of 8 s is checked every 0.5 s.
constexpr int kChecksPerStallTimeout = 16;
constexpr int kChecksPerFloorWindow = 16;

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, Callback callback)
    : exchange(std::make_shared<HttpExchange>(std::move(request))), onDone(std::move(callback)) {
    const std::shared_ptr<NetworkState> state = NetworkState::Get();
    network = state;
    // Drawn at the start, not at the end, so that the callbacks of transfers that end for the same
    // frame run in request order.
    const std::uint64_t order = MainThread::NextOrder();
    if (state->Refuses(exchange->request.url)) {
        // Posted, so that `onDone` does not run inside the constructor. An abort may come before
        // the post runs, hence the test of `isDone`.
        const auto refuse = [this] {
            if (!isDone) CutShort(HttpEnding::Refused, NetworkState::kRefusedByHook);
        };
        MainThread::Post({this, refuse}, order);
        return;
    }
    WatchTime(exchange->request);
    state->Curl().Start(exchange, [finished = Action(this, &HttpTransfer::OnExchangeFinished), order] {
        MainThread::Post(finished, order);
    });
}

HttpTransfer::~HttpTransfer() {
    EndLife();
    if (const auto state = network.lock(); state && !isDone) state->Curl().Cancel(exchange);
}

void HttpTransfer::WatchTime(const HttpRequest& request) {
    WatchRate();
    if (request.timeout > 0) deadline = ClockTimer::After(request.timeout, {this, &HttpTransfer::TimeOut});
    if (request.stallTimeout <= 0) return;

    // Any change in the progress restarts the wait, be it a connection, a status or a byte. `seen`
    // and `since` live in the closure from one check to the next.
    auto check = [this, limit = request.stallTimeout, seen = HttpProgress(), since = Clock::Now()]() mutable {
        if (const HttpProgress present = Progress(); present != seen) {
            seen = present;
            since = Clock::Now();
        } else if (Clock::Now() - since >= limit) {
            TimeOut();
        }
    };
    stallWatch = ClockTimer::Every(request.stallTimeout / kChecksPerStallTimeout, {this, std::move(check)});
}

void HttpTransfer::WatchRate() {
    auto check = [this, floor = RateWindow(Clock::Now())]() mutable {
        if (!floor.Holds(Clock::Now(), Progress())) TimeOut();
    };
    rateWatch = ClockTimer::Every(TransferTime::kFloorWindow / kChecksPerFloorWindow, {this, std::move(check)});
}

void HttpTransfer::TimeOut() {
    if (Progress().isConnected) {
        CutShort(HttpEnding::TimedOut, "Request timeout");
    } else {
        CutShort(HttpEnding::ConnectTimedOut, "Connection timeout");
    }
}

void HttpTransfer::Abort() {
    if (isDone) return;
    onDone = nullptr;
    CutShort(HttpEnding::Aborted, "Request aborted");
}

void HttpTransfer::CutShort(HttpEnding ending, std::string error) {
    if (const auto state = network.lock()) state->Curl().Cancel(exchange);
    *result = exchange->TakeResult();
    result->ending = ending;
    result->error = std::move(error);
    Finish();
}

void HttpTransfer::OnExchangeFinished() {
    if (isDone) return;
    *result = exchange->TakeResult();
    Finish();
}

void HttpTransfer::Finish() {
    isDone = true;
    deadline.Cancel();
    stallWatch.Cancel();
    rateWatch.Cancel();

    // Either of the two calls may destroy this transfer.
    const Completion<> waiters = done;
    // Keeps the result alive for the callback even if that destroys the transfer. `onDone` is
    // emptied before the call, so what runs is a temporary and not a member.
    const std::shared_ptr<HttpResult> outcome = result;
    std::exchange(onDone, nullptr)(*outcome);
    waiters.Set();
}

HttpProgress HttpTransfer::Progress() const {
    return exchange->Progress();
}

float HttpTransfer::DownloadFraction() const {
    if (isDone) return 1;
    const HttpProgress progress = Progress();
    const std::uint64_t expected = progress.expectedBytes.value_or(0);
    return expected == 0 ? 0
                         : std::min(1.0f, static_cast<float>(progress.downloadedBytes) / static_cast<float>(expected));
}

std::string HttpTransfer::Read(std::size_t most) {
    // The offset is clamped because `substr` throws beyond the end: after 100 bytes were read and
    // the body was moved out, the offset is 100 and the size may be 0.
    std::string piece = isDone ? result->body.substr(std::min(readOffset, result->body.size()), most)
                               : exchange->CopyBody(readOffset, most);
    readOffset += piece.size();
    return piece;
}

}  // namespace Kiln
