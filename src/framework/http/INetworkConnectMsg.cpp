#include "framework/http/INetworkConnectMsg.h"

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/tree/TreeNodeRoot.h"

namespace KavriFramework::INetworkConnectMsgExtension {
namespace {

bool IsGone(const INetworkConnectMsg* net) {
    const auto* owner = dynamic_cast<const Owner*>(net);
    return !net || (owner && !owner->IsAlive());
}

/// Without namespace and template arguments.
std::string ClassName(const std::type_info& type) {
    std::string name = QualifiedTypeName(type);
    name = name.substr(0, name.find('<'));
    return name.substr(name.rfind(':') + 1);
}

/// At shutdown there is no message center, and no table to keep.
void Send(const Message& message) {
    if (const auto center = MessageCenter::Instance()) center->SendMessage(message);
}

}  // namespace

std::string GetConnectUnique(const INetworkConnectMsg* net) {
    return IsGone(net) ? "" : ClassName(typeid(*net)) + " " + AppBridge::GenerateRequestUuid();
}

std::string SendAddConnectMsg(const INetworkConnectMsg* net, const std::string& url,
                              std::optional<std::string> unique) {
    if (IsGone(net) || url.empty()) return {};
    const bool isSent = DebugManager::Guarded("SendAddConnectMsg() error:", [&] {
        if (!unique) unique = GetConnectUnique(net);
        Send({TreeNodeRoot::MESSAGE_NETWORK_CONNECTION_ADD, *unique, url});
    });
    return isSent ? *unique : "";
}

void SendRemoeConnectMsg(const INetworkConnectMsg*, const std::string& unique) {
    if (unique.empty()) return;
    DebugManager::Guarded("SendRemoeConnectMsg() error:",
                          [&] { Send({TreeNodeRoot::MESSAGE_NETWORK_CONNECTION_REMOVE, unique}); });
}

void RecordDownloadAsset(const INetworkConnectMsg* net, const std::string& url, const Ref<Object>& asset) {
    if (asset) Send({"RecordDownloadAsset", net, asset, {url}});
}

}  // namespace KavriFramework::INetworkConnectMsgExtension
