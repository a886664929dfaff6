#pragma once

#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Completion.h"
#include "platform/net/HttpMessage.h"

namespace Kiln {

class HttpExchange;
class NetworkState;

/// One HTTP request, from its construction to its end; destroying it aborts it. Main thread only.
///
///     HttpTransfer transfer({.url = url, .timeout = 8});
///     co_await transfer.Done();
///     if (transfer.Result().IsSuccess()) ...
class HttpTransfer : public Owner {
public:
    using Callback = Delegate<void(HttpResult&)>;

    /// Never throws for a bad request: that ends as `Invalid`. `onDone` runs in a later frame's `Posted` phase, in
    /// request order among the transfers that ended for that frame, and may destroy the transfer.
    explicit HttpTransfer(HttpRequest request, Callback onDone = {});
    ~HttpTransfer() override;

    bool IsDone() const { return isDone; }
    /// For a routine to await.
    Completion<> Done() const { return done; }
    /// Filled once the transfer is done. The body may be moved out.
    HttpResult& Result() { return *result; }

    /// Ends it at once as `Aborted`, with what has arrived. `onDone` is not called; waiting routines go on.
    void Abort();

    HttpProgress Progress() const;
    /// 0 to 1: 0 while the length is unknown, 1 when done.
    float DownloadFraction() const;
    /// The next bytes of the body, for a caller that streams it. Empty when none are there now.
    std::string Read(std::size_t most);

private:
    /// Both time-outs of the request, and the floor on the rate that every transfer has (`TransferTime::kFloorBytes`).
    void WatchTime(const HttpRequest& request);
    void WatchRate();
    void TimeOut();
    void OnExchangeFinished();
    void CutShort(HttpEnding ending, std::string error);
    void Finish();

    std::weak_ptr<NetworkState> network;
    std::shared_ptr<HttpExchange> exchange;
    std::shared_ptr<HttpResult> result = std::make_shared<HttpResult>();
    Callback onDone;
    Completion<> done;
    ClockTimer deadline;
    ClockTimer stallWatch;
    ClockTimer rateWatch;
    std::size_t readOffset = 0;
    bool isDone = false;
};

}  // namespace Kiln
