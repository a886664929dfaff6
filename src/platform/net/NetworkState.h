#pragma once

#include <memory>
#include <mutex>

#include "platform/base/Delegate.h"
#include "platform/net/io/CurlEngine.h"
#include "platform/net/io/IoLoop.h"
#include "platform/net/io/Socket.h"

namespace Kiln {

/// The module's loop and what lives on it; for the clients in this folder. Handles may outlive the module, so they keep
/// only a `weak_ptr` to it.
class NetworkState {
public:
    static constexpr const char* kRefusedByHook = "Refused by the fault hook";

    NetworkState();
    ~NetworkState();

    /// Any thread.
    static std::shared_ptr<NetworkState> Get();

    void SetFaultHook(Delegate<bool(const std::string&)> hook);
    bool Refuses(const std::string& address);

    IoLoop& Loop() { return loop; }
    CurlEngine& Curl() { return curl; }
    /// Loop's thread only.
    const TlsContext& ClientTls();

private:
    const std::filesystem::path caFile;
    std::mutex hookMutex;
    Delegate<bool(const std::string&)> faultHook;
    TlsContext clientTls;
    IoLoop loop;
    CurlEngine curl;
};

}  // namespace Kiln
