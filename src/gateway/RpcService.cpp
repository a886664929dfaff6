/*
 * Checks a stub's client before a call is built, opens the connection on request and finds
 * operations by name. CheckNetClient throws for a missing client or address; CanCall turns that
 * into a warning and false, from which an operation returns null.
 */
#include "gateway/RpcService.h"

#include <fmt/format.h>

#include "platform/base/Guard.h"
#include "platform/base/Log.h"

namespace KavriFramework {
namespace {

constexpr int kConnectTimeoutMs = 10000;

}  // namespace

void RpcService::CheckNetClient() const {
    if (!ClientProxy) throw std::runtime_error("[PlexorClientRPC] PlexorClient Is Nil!");
    if (ClientProxy->Address.empty()) throw std::runtime_error("[PlexorClientRPC] PlexorClient Invade Remote Address!");
}

Task<> RpcService::WaitForConencted() const {
    // A copy in the coroutine's frame, so a later SetClientProxy does not change which client is
    // awaited. The stub must have a client by now, which CheckNetClient can establish first.
    const Ref<PlexorClient> client = ClientProxy;
    if (!client->IsConnected() && client->State() != NetState::CONNECTING) client->Connect(kConnectTimeoutMs, true);
    co_await WaitUntil([&client] { return !client || client->State() != NetState::CONNECTING; });
}

RpcService::NamedOperation RpcService::FindOperation(const std::string& name) const {
    // The delegate returned points to an operation inside this stub, so it must not be called
    // after the stub is gone.
    const auto found = operations.find(name);
    return found == operations.end() ? nullptr : found->second;
}

bool RpcService::CanCall(const std::string& method) const {
    // The connection's state is not looked at, so a call can be built while it is down.
    return Guard([this] { CheckNetClient(); }, [&](const Failure&) { WarnOfFailure(method); });
}

void RpcService::WarnOfFailure(const std::string& method) const {
    Log::Warning(
        fmt::format("[{}] {} Request Failed Reason:{}", label, method, ClientProxy ? ClientProxy->ToString() : ""));
}

}  // namespace KavriFramework
