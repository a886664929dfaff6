#pragma once

#include <optional>
#include <string>

#include "framework/Framework.h"
#include "platform/base/Object.h"

namespace KavriFramework {

/// Marks a class that announces its requests or connections to the root's table of open ones.
class INetworkConnectMsg {
public:
    virtual ~INetworkConnectMsg() = default;
};

/// Any thread, but for `RecordDownloadAsset`. An empty id stands for none.
namespace INetworkConnectMsgExtension {

/// A new request id: the client's class name, a blank and 16 hexadecimal digits. None for a null or destroyed client.
std::string GetConnectUnique(const INetworkConnectMsg* net);

/// Announces the request under `unique`, or else a new id, and gives that id. None, and nothing is announced, without a
/// client or a URL.
std::string SendAddConnectMsg(const INetworkConnectMsg* net, const std::string& url,
                              std::optional<std::string> unique = std::nullopt);
void SendRemoeConnectMsg(const INetworkConnectMsg* net, const std::string& unique);

/// Hands a downloaded texture or clip to the resource manager: the message's content is a `Ref<Object>`, and its one
/// parameter the URL.
void RecordDownloadAsset(const INetworkConnectMsg* net, const std::string& url, const Ref<Object>& asset);

}  // namespace INetworkConnectMsgExtension
}  // namespace KavriFramework
