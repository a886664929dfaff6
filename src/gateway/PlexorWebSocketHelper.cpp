/*
 * Keeps one gateway connection and everything around it: opening, authorizing, reconnecting,
 * sending calls and passing on pushes. Connect sets up the client and its three callbacks; each
 * successful open sends the authorization, and a reply that is not a refusal registers the push
 * parsers. Calls go through SendRequest, which finds the service's stub, checks the reply type and
 * starts AwaitReply to log the outcome and run the response. Pushes and disconnects go out through
 * the message center. A reconnect happens only when ReConnect is called, and then runs Connect
 * again with the stored request and the same client.
 */
#include "gateway/PlexorWebSocketHelper.h"

#include <fmt/format.h>

#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/scheduling/TimerManager.h"
#include "gateway/Services.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/Runtime.h"
#include "platform/net/Url.h"

namespace KavriFramework {
namespace {

namespace NetMessageType = PlexorDefines::NetMessageType;
using ReqState = BaseRequest::ReqState;

// Used for both the add and the remove message, so that they speak of the same connection.
constexpr const char* kConnectionName = "PlexorClient";
constexpr int kKeepAliveMs = 1000;
constexpr int kConnectTimeoutMs = 8000;
constexpr int kMostReconnects = 5;
constexpr Seconds kReconnectDelay = 3;

void SetAddressOf(NetClient& client, const std::string& address) {
    // Only a TCP address is split into host and port, with port 0 when it names none. Anything
    // else, or one that cannot be parsed, is passed on whole.
    const auto url = address.starts_with("tcp://") ? Url::Parse(address) : std::nullopt;
    if (!url) return client.SetAddress(address);
    client.SetAddress("tcp://" + url->host, static_cast<std::uint16_t>(url->port.value_or(0)));
}

// Gives a call that got no usable reply the same shape as one the server failed: a state plus an
// error with code -1 and a text. Logging and responses can then treat both alike.
void SetLocalOutcome(BaseRequest& call, ReqState state, const std::string& message) {
    plexor::RPCError error;
    error.mutable_status()->set_code(-1);
    error.mutable_status()->set_message(message);
    call.SetLocalReqState(state);
    call.SetLocalRpcError(std::move(error));
}

std::string ErrorText(const BaseRequest& call) {
    return call.Error ? ToMessageText(*call.Error) : "";
}

}  // namespace

PlexorWebSocketHelper::PlexorWebSocketHelper() : Address(Settings::Text("gatewayUrl").value_or("")) {}

bool PlexorWebSocketHelper::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::PlexorWebSocketHelper;
    return TreeNode::Init(parameter);
}

bool PlexorWebSocketHelper::Dispose(bool isForceClearAll) {
    CloseConnect();
    return TreeNode::Dispose(isForceClearAll);
}

void PlexorWebSocketHelper::Connect(const auth::AuthRequest& authRequestData, std::shared_ptr<PlexorClient> reused,
                                    bool isVerifyWebCertificate) {
    // On a reconnect the argument refers to the object that authRequest already holds. The new
    // copy is complete before the assignment lets go of the old one.
    authRequest = std::make_shared<auth::AuthRequest>(authRequestData);
    verifiesCertificate = isVerifyWebCertificate;
    // A client that is being replaced is closed first, but one that is passed in again for a
    // reconnect is left alone. The local pointer keeps it alive during the disconnect.
    if (const auto replaced = client; replaced && replaced != reused) replaced->Disconnect();
    client = reused ? std::move(reused) : std::make_shared<PlexorClient>(authRequest->game_code(), kKeepAliveMs);
    client->OnConnect.Add({this, &PlexorWebSocketHelper::OnConnectCallBack});
    client->OnMessage.Add({this, &PlexorWebSocketHelper::OnMessageCallBack});
    client->OnClose.Add({this, &PlexorWebSocketHelper::OnCloseCallBack});
    SetAddressOf(*client, Address);
    client->Connect(kConnectTimeoutMs, isVerifyWebCertificate);
    DebugManager::LogYellow("Connect Socket:" + LoggedAddress(Address));
}

void PlexorWebSocketHelper::ReConnect() {
    if (!client || client->IsConnected()) return;
    // The count rises when an attempt is scheduled, not when it fails: five calls each schedule
    // one, and the sixth reports failure instead.
    if (reConnectNum >= kMostReconnects) {
        DebugManager::LogRed("Socket:重新连接网络次数达到上限，网络连接失败..");
        return MessageCenter::Instance()->SendMessage(NetMessageType::ReConnectFail, Ref(this));
    }
    DebugManager::Log(fmt::format("Socket:开始重新连接网络..3s后第一次重试:{}", ++reConnectNum));
    // The members are read when the timer fires, so the attempt uses the request and client that
    // are current by then.
    TimerManager::Register(this, kReconnectDelay,
                           {this, [this] { Connect(*authRequest, client, verifiesCertificate); }}, true);
}

void PlexorWebSocketHelper::CloseConnect() {
    DebugManager::LogRed("Socket:客户端主动关闭WebSocket连接");
    // The disconnect comes first: the callback of a call that it ends may ask for a reconnect.
    if (const auto closing = client) closing->Disconnect();
    // Drops a reconnect that is still waiting, which would otherwise open the connection again
    // after this close.
    TimerManager::UnRegister(this);
    reConnectNum = 0;
}

NetState PlexorWebSocketHelper::GetCurNetState() const {
    return client ? client->State() : NetState::CLOSED;
}

void PlexorWebSocketHelper::OnConnectCallBack(NetClient& /*source*/) {
    DebugManager::LogOrgange("Socket:Connect webSocket succeed..." + LoggedAddress(Address));
    // The request goes out after every open, reconnects included, since each new connection has to
    // be authorized again.
    RequestRpc_Auth_Authorize();
    INetworkConnectMsgExtension::SendAddConnectMsg(this, Address, kConnectionName);
}

void PlexorWebSocketHelper::OnMessageCallBack(NetClient& /*source*/, const std::string& bytes) {
    plexor::Reply reply;
    // Replies that carry a request id belong to calls, which the client completes itself; only
    // pushes go on from here.
    if (!reply.ParseFromString(bytes) || reply.request_id() != 0) return;
    std::unique_ptr<ProtoMessage> push;
    // ParseMessage throws for a body that does not parse; the guard turns that into an early
    // return, so the bad push is dropped.
    if (!Guard("Socket:push", [&] { push = client->ParseMessage(reply.service_code(), reply.code(), reply.data()); }))
        return;
    // Null means that no parser is registered for these two codes.
    if (!push) {
        return Log::Error(fmt::format("Socket:IMessage is Null! reply.ServiceCode={} reply.Code{} Info:{}",
                                      reply.service_code(), reply.code(), ToMessageText(reply)));
    }
    DebugManager::LogOrgange(
        fmt::format("■Socket:收到服务器推送消息{} msg:{}", push->GetTypeName(), ToMessageText(*push)));
    // Listeners get the raw reply. The parsed message serves only as a check and for the log line
    // above.
    MessageCenter::Instance()->SendMessage(NetMessageType::ResponseServerPush, Ref(this), reply);
}

void PlexorWebSocketHelper::OnCloseCallBack(NetClient& source) {
    DebugManager::LogYellow(
        fmt::format("Socket:网络断开连接 State = {}┣ Error = {}", EnumName(source.State()), source.Error));
    MessageCenter::Instance()->SendMessage(NetMessageType::SocketDisconnect, Ref(this), source.State());
    INetworkConnectMsgExtension::SendRemoeConnectMsg(this, kConnectionName);
}

void PlexorWebSocketHelper::RequestRpc_Auth_Authorize() {
    DebugManager::LogYellow("┣鉴权请求参数:" + ToMessageText(*authRequest));
    const Delegate<void(const TypedRequest<auth::AuthReply>&)> response{this,
                                                                        &PlexorWebSocketHelper::OnAuthorizeResponse};
    SendRequestRpcMsg<auth::AuthReply>(*authRequest, cluster::AUTH, PlexorDefines::ServiceRpcMethod::Auth_Authorize,
                                       response);
}

void PlexorWebSocketHelper::OnAuthorizeResponse(const TypedRequest<auth::AuthReply>& request) {
    // Stays null unless the call succeeded and brought a response, so below null stands for a
    // failed call and a code above 0 for a refusal.
    const auth::AuthReply* reply = request.State == ReqState::Succ && request.Response ? &*request.Response : nullptr;
    const bool isRefused = reply && reply->code() > 0;
    if (!reply) {
        Log::Info("┣ 鉴权请求失败, Error = " + ErrorText(request));
    } else if (isRefused) {
        DebugManager::LogOrgange("┣ 鉴权失败:" + ToMessageText(*reply));
    } else {
        DebugManager::LogOrgange("┣ 鉴权成功,自动注册Rpc方法,用户Id:" + ToMessageText(*reply));
        // Pushes can be parsed only from here on, since ParseMessage needs these registrations.
        AutoParser::Regist(*client);
    }
    OnAuthorizeCallBack(reply);
    // After a refusal the count stays, so reconnects that follow repeated refusals still run into
    // the limit of five. The callback above runs first and still sees the old count.
    if (!isRefused) reConnectNum = 0;
}

NetState PlexorWebSocketHelper::SendRequest(const ProtoMessage& msg, int serviceCode, const std::string& methodName,
                                            const CallOptions& options) {
    // Read before anything is sent, and returned as it was then. CONNECTED therefore tells the
    // caller about the connection, not that the call was started or answered.
    const NetState state = GetCurNetState();
    if (!client) {
        DebugManager::LogError(fmt::format("网络连接不存在...发送消息 {} 失败", ToMessageText(msg)));
    } else if (state != NetState::CONNECTED) {
        // The response runs inside this call, before SendRequest returns, so a caller must be
        // ready for it at once.
        FailLocally(msg, methodName, options);
    } else {
        // Calls with Ping in their method name are sent without this log line.
        if (!Strings::Contains(methodName, "Ping")) {
            DebugManager::LogOrgange(fmt::format("■发送RPC命令{{{}}}{{{}}}：{}", methodName,
                                                 msg.GetDescriptor()->name(), ToMessageText(msg)));
        }
        if (const RpcService* stub = FindStub(serviceCode)) SendServiceRequest(*stub, msg, methodName, options);
    }
    return state;
}

void PlexorWebSocketHelper::FailLocally(const ProtoMessage& msg, const std::string& methodName,
                                        const CallOptions& options) {
    const std::string stateName = EnumName(client->State());
    // This call is never sent; it only carries the method, the body and the outcome to the
    // response. The state is Timeout, so a caller handles a missing connection as it does an
    // unanswered call, with the state's name as error text.
    BaseRequest call(client.get(), 0, methodName, msg.SerializeAsString(), options.nodeId);
    SetLocalOutcome(call, ReqState::Timeout, stateName);
    DebugManager::LogError(fmt::format("网络连接异常或已断开...{} 发送消息失败: {} ", stateName, ToMessageText(msg)));
    options.response(call);
}

RpcService* PlexorWebSocketHelper::FindStub(int serviceCode) const {
    switch (serviceCode) {
        // Get creates the stub at its first use and returns the same one afterwards. Stubs belong
        // to the client, so a new client starts with new ones.
        case cluster::ROOM: return &client->Get<RoomService>();
        case cluster::HALL: return &client->Get<HallService>();
        case cluster::AUTH: return &client->Get<AuthService>();
        default: return nullptr;
    }
}

void PlexorWebSocketHelper::SendServiceRequest(const RpcService& stub, const ProtoMessage& msg,
                                               const std::string& methodName, const CallOptions& options) {
    const RpcService::NamedOperation operation = stub.FindOperation(methodName);
    if (!operation) return DebugManager::LogError("GetMethod is Null! methodName:" + methodName);
    const std::shared_ptr<BaseRequest> call = operation(msg);
    if (!call) return;
    // Compared by descriptor, of which each generated message type has exactly one. The check
    // comes before the send, so with a wrong reply type nothing goes out and the response does not
    // run.
    if (call->ReplyType() != options.replyType.GetDescriptor()) {
        return DebugManager::LogError(fmt::format("{} answers with {}, not {}", methodName,
                                                  call->ReplyType()->full_name(), options.replyType.GetTypeName()));
    }
    call->NodeID = options.nodeId;
    call->Stream = options.stream;
    calls.Start(AwaitReply(call, options.response));
}

// Both parameters are taken by value because the coroutine goes on after SendServiceRequest has
// returned, when references to the caller's options could be dangling.
Task<> PlexorWebSocketHelper::AwaitReply(std::shared_ptr<BaseRequest> call,
                                         Delegate<void(const BaseRequest&)> response) {
    try {
        co_await call->SendAsync();
    } catch (const std::exception& unreadable) {
        // An exception while sending or reading the reply becomes an RpcError with its text, so
        // the response still runs, exactly once.
        SetLocalOutcome(*call, ReqState::RpcError, unreadable.what());
    }
    LogOutcome(*call);
    response(*call);
}

void PlexorWebSocketHelper::LogOutcome(const BaseRequest& call) const {
    switch (call.State) {
        case ReqState::Succ: return;
        case ReqState::ReqError: return DebugManager::LogError("Plexor Req Error:" + ErrorText(call));
        case ReqState::RpcError: return DebugManager::LogError("Plexor RPC ERROR:" + ErrorText(call));
        case ReqState::Timeout:
            const std::string line = fmt::format("Plexor Timeout:{} Error{}", call.Method, ErrorText(call));
            // Closing the connection cancels the waiting calls, which then end as timeouts. With
            // the state CLOSED that is expected and logged as information; in any other state a
            // timeout is an error.
            return GetCurNetState() == NetState::CLOSED ? Log::Info(line + " State:CLOSED")
                                                        : DebugManager::LogError(line);
    }
}

bool PlexorWebSocketHelper::CanSubscribe(const ProtoMessage& type) const {
    // Subscribing needs a client that is connected at this moment; while it is still connecting,
    // the answer is false and a line is logged.
    if (GetCurNetState() == NetState::CONNECTED) return true;
    DebugManager::LogYellow(fmt::format("订阅服务器推送消息{}失败, client = {}, client.State = {}", type.GetTypeName(),
                                        client ? client->ToString() : "", client ? EnumName(client->State()) : ""));
    return false;
}

void PlexorWebSocketHelper::LogPush(const ProtoMessage& push) {
    DebugManager::LogYellow(fmt::format("收到服务器推送消息{}, msg = {}", push.GetTypeName(), ToMessageText(push)));
}

void PlexorWebSocketHelper::SubscribeAllServerPush() {
    Log::Info("订阅所有的服务器下发消息");
    SubscribeServerPush<hall::ApplyMatchResult>([](const auto&) { Log::Info("TODO Do Something......whatever~~~"); });
    SubscribeServerPush<hall::CancelMatchResult>();
    SubscribeServerPush<room::TornadoProgress>();
    SubscribeServerPush<room::PublicSlotMessage>();
    SubscribeServerPush<room::FragmentsProgress>();
    SubscribeServerPush<room::TeammatesBlessing>();
    SubscribeServerPush<room::GameResultReply>();
    SubscribeServerPush<room::AcquireSkin>();
    SubscribeServerPush<room::InitializeStates>();
    SubscribeServerPush<room::ReadyResultNotify>();
    SubscribeServerPush<room::EventsNotify>();
    SubscribeServerPush<room::Event>();
}

}  // namespace KavriFramework
