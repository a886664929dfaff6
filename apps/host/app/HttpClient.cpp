/*
 * Runs requests on a curl engine whose loop moves only in `Poll`, and hands out the outcomes in
 * `Deliver`. Curl's completion callback just sets a flag, so handlers run from `Deliver` alone.
 */
#include "host/app/HttpClient.h"

namespace KilnHost {
namespace {

constexpr std::size_t kLargestBody = 16 << 20;

}  // namespace

HttpClient::HttpClient(const std::string& caFile, std::function<double()> now)
    : now(std::move(now)), curl(loop, caFile) {}

void HttpClient::Send(HttpRequest request, Handler done) {
    request.maxBodyBytes = kLargestBody;
    const Transfer& transfer = transfers.emplace_back(std::make_shared<Kiln::HttpExchange>(std::move(request)),
                                                      now() + kTimeOutSeconds, std::move(done));
    // The callback shares the flag instead of pointing into the list, whose entry may be gone
    // after a timeout.
    curl.Start(transfer.exchange, [hasEnded = transfer.hasEnded] { *hasEnded = true; });
}

void HttpClient::Deliver() {
    // Handlers run only after the ended transfers have left the list, so one may call `Send`
    // without disturbing the walk.
    std::list<Transfer> over;
    for (auto next = transfers.begin(); next != transfers.end();) {
        // `next` moves on first, because the splice takes this node into the other list.
        const auto transfer = next++;
        if (*transfer->hasEnded || now() >= transfer->deadline) over.splice(over.end(), transfers, transfer);
    }
    for (const Transfer& transfer : over) {
        if (*transfer.hasEnded) {
            transfer.done(transfer.exchange->TakeResult());
        } else {
            curl.Cancel(transfer.exchange);
            transfer.done({.ending = Kiln::HttpEnding::TimedOut, .error = "the request timed out"});
        }
    }
}

}  // namespace KilnHost
