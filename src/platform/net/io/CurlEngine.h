#pragma once

#include <filesystem>
#include <memory>

#include "platform/net/io/HttpExchange.h"

namespace Kiln {

class IoLoop;

/// Performs HTTP exchanges on an `IoLoop`, reusing connections. It knows no clock: time-outs are its caller's business.
/// Destroy it after the loop has stopped and before the loop itself; unfinished exchanges then end without a call.
class CurlEngine {
public:
    /// Trusts the system's roots and, unless the path is empty, those in `extraCaFile`.
    CurlEngine(IoLoop& loop, std::filesystem::path extraCaFile);
    ~CurlEngine();

    /// From any thread. `onFinished` runs once, on the loop's thread, when the exchange's result is complete.
    void Start(std::shared_ptr<HttpExchange> exchange, std::function<void()> onFinished);
    /// From any thread. `onFinished` does not run unless it already has by the time the loop gets to this.
    void Cancel(std::shared_ptr<HttpExchange> exchange);

private:
    class Transfer;
    class Multi;

    IoLoop& loop;
    std::unique_ptr<Multi> multi;
};

}  // namespace Kiln
