#pragma once

#include <functional>
#include <list>
#include <string>

#include "platform/net/io/CurlEngine.h"
#include "platform/net/io/IoLoop.h"

namespace KilnHost {

using Kiln::HttpRequest;
using Kiln::HttpResult;

/// The phone app's own HTTP. It works only inside `Poll`, and times out on the clock it is given.
class HttpClient {
public:
    static constexpr double kTimeOutSeconds = 8;
    using Handler = std::function<void(const HttpResult&)>;

    /// An empty `caFile` means the system's authorities.
    HttpClient(const std::string& caFile, std::function<double()> now);

    /// `done` runs exactly once, in a later `Deliver`.
    void Send(HttpRequest request, Handler done);

    /// Moves whatever bytes can be moved now. True when there were any, or when some are still on their way.
    bool Poll() { return loop.Poll(); }

    /// Calls the handlers of what has ended, in request order.
    void Deliver();

private:
    struct Transfer {
        std::shared_ptr<Kiln::HttpExchange> exchange;
        double deadline = 0;
        Handler done;
        std::shared_ptr<bool> hasEnded = std::make_shared<bool>(false);
    };

    std::function<double()> now;
    Kiln::IoLoop loop{Kiln::IoLoop::Mode::Stepped};
    Kiln::CurlEngine curl;
    std::list<Transfer> transfers;
};

}  // namespace KilnHost
