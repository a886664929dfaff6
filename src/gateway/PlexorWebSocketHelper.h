#pragma once

#include "framework/http/INetworkConnectMsg.h"
#include "framework/tree/TreeNode.h"
#include "gateway/MessageText.h"
#include "gateway/PlexorDefines.h"
#include "gateway/transport/NetState.h"
#include "platform/base/Task.h"

namespace auth {
class AuthReply;
class AuthRequest;
}  // namespace auth

namespace KavriFramework {

class BaseRequest;
class NetClient;
class PlexorClient;
class RpcService;
template <class T>
class TypedRequest;

/// The session with the gateway: it authorises whenever the connection opens, sends calls by service and method name,
/// and passes pushes and closes on to the message center. It reconnects only when asked to. Main thread only.
///
/// To call or subscribe, include gateway/Services.h as well.
class PlexorWebSocketHelper : public TreeNode<PlexorWebSocketHelper>, public INetworkConnectMsg {
public:
    static Ref<PlexorWebSocketHelper> Instance() { return RootManager<PlexorWebSocketHelper>(); }

    PlexorWebSocketHelper();

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// Returns at once; throws for an `Address` that is empty or of no supported scheme. A client to reuse must be one
    /// that this node has made.
    void Connect(const auth::AuthRequest& authRequestData, std::shared_ptr<PlexorClient> reused = nullptr,
                 bool isVerifyWebCertificate = true);

    /// One attempt in three seconds, or after five of them the message "ReConnectFail".
    void ReConnect();

    /// In any state, and silently.
    void CloseConnect();

    NetState GetCurNetState() const;
    int ReConnectNum() const { return reConnectNum; }
    bool IsReConnect() const { return reConnectNum > 0; }

    /// `T` is the method's reply, or `google.protobuf.Empty` when it has none. `response` gets the finished call,
    /// whatever its outcome; with the connection down, before this returns.
    template <class T>
    NetState SendRequestRpcMsg(const ProtoMessage& msg, int serviceCode, const std::string& methodName,
                               Delegate<void(const TypedRequest<T>&)> response = nullptr,
                               const std::string& nodeId = {}, const std::string& stream = {}) {
        const auto typed = [response](const BaseRequest& call) {
            const auto* own = dynamic_cast<const TypedRequest<T>*>(&call);
            response(own ? *own : TypedRequest<T>(call));
        };
        return SendRequest(msg, serviceCode, methodName, {T::default_instance(), typed, nodeId, stream});
    }

    /// The same, but `response` gets only the reply: null unless the call succeeded with a body.
    template <class T>
    NetState SendRequestRpcMsg(const ProtoMessage& msg, int serviceCode, const std::string& methodName,
                               Delegate<void(const T*)> response, const std::string& nodeId = {},
                               const std::string& stream = {}) {
        const auto value = [response](const TypedRequest<T>& call) {
            response(call.Response ? &*call.Response : nullptr);
        };
        return SendRequestRpcMsg<T>(msg, serviceCode, methodName, value, nodeId, stream);
    }

    /// Works only while connected, and once an authorisation has been accepted.
    template <class T, class Client = PlexorClient>
    void SubscribeServerPush(Delegate<void(const T&)> handler = nullptr) {
        if (!CanSubscribe(T::default_instance())) return;
        std::static_pointer_cast<Client>(client)->template Subscribe<T>([handler](const T& push) {
            LogPush(push);
            handler(push);
        });
    }
    void SubscribeAllServerPush();

    /// For the next `Connect`: "ws://", "wss://" or "tcp://host:port". At first the setting "gatewayUrl".
    std::string Address;

    /// Told each authorisation's outcome: null when the call failed, and a code above 0 for a refusal.
    Delegate<void(const auth::AuthReply*)> OnAuthorizeCallBack;

private:
    struct CallOptions {
        const ProtoMessage& replyType;
        Delegate<void(const BaseRequest&)> response;
        std::string nodeId;
        std::string stream;
    };

    void OnConnectCallBack(NetClient& source);
    void OnMessageCallBack(NetClient& source, const std::string& bytes);
    void OnCloseCallBack(NetClient& source);
    void RequestRpc_Auth_Authorize();
    void OnAuthorizeResponse(const TypedRequest<auth::AuthReply>& request);

    NetState SendRequest(const ProtoMessage& msg, int serviceCode, const std::string& methodName,
                         const CallOptions& options);
    void FailLocally(const ProtoMessage& msg, const std::string& methodName, const CallOptions& options);
    RpcService* FindStub(int serviceCode) const;
    void SendServiceRequest(const RpcService& stub, const ProtoMessage& msg, const std::string& methodName,
                            const CallOptions& options);
    Task<> AwaitReply(std::shared_ptr<BaseRequest> call, Delegate<void(const BaseRequest&)> response);
    void LogOutcome(const BaseRequest& call) const;

    bool CanSubscribe(const ProtoMessage& type) const;
    static void LogPush(const ProtoMessage& push);

    std::shared_ptr<const auth::AuthRequest> authRequest;
    std::shared_ptr<PlexorClient> client;
    int reConnectNum = 0;
    bool verifiesCertificate = true;
    RoutineSet calls;
};

}  // namespace KavriFramework
