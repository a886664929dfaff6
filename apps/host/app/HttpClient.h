#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace KilnHost {

struct HttpRequest {
    std::string method;
    std::string url;
    std::vector<std::string> headers;  ///< "Name: value".
    std::string body;                  ///< Sent as a form unless the method is GET.
};

struct HttpResult {
    long status = 0;  ///< 0 when no answer came.
    std::string body;
    std::string error;
};

/// The phone app's own HTTP. It works only inside `Poll`, and times out on the clock it is given.
class HttpClient {
public:
    static constexpr double kTimeOutSeconds = 8;
    using Handler = std::function<void(const HttpResult&)>;

    /// An empty `caFile` means the system's authorities.
    HttpClient(std::string caFile, std::function<double()> now);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    /// `done` runs exactly once, in a later `Deliver`.
    void Send(const HttpRequest& request, Handler done);

    /// Moves whatever bytes can be moved now. True when there were any.
    bool Poll();

    /// Calls the handlers of what has ended, in request order.
    void Deliver();

    static std::string Escape(const std::string& text);

private:
    struct Transfer;

    void End(Transfer& transfer, std::string error);

    std::string caFile;
    std::function<double()> now;
    void* multi;
    std::list<Transfer> transfers;
    bool hasFreshTransfer = false;
};

}  // namespace KilnHost
