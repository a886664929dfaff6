#pragma once

#include <map>

#include "gateway/RequestCompletionSource.h"
#include "gateway/Requests.h"
#include "gateway/transport/NetClient.h"
#include "plexor/client.pb.h"

namespace KavriFramework {

class RpcService;

/// Remote calls and server pushes over a `NetClient`. Main thread only. Times are in milliseconds.
class PlexorClient : public NetClient {
public:
    using BaseRequest = KavriFramework::BaseRequest;
    template <class T>
    using Request = TypedRequest<T>;
    template <class T>
    class MessageObserver;

    using RequestCompletionSource = KavriFramework::RequestCompletionSource;
    using PushHandler = Delegate<void(const plexor::Reply&)>;

    PlexorClient(std::string name, int keepAlive);
    ~PlexorClient() override;

    /// Never 0, which marks a request without reply.
    std::uint32_t GetRequestId();

    bool SendMsg(int servercode, const std::string& method, const std::string& data, const std::string& nodeid,
                 std::optional<std::uint32_t> reqid, bool NoReply, const std::string& stream);

    /// Nothing when it could not be sent. A `timeout` below 1 means none.
    std::optional<RequestCompletionSource> SendRequest(int servercode, const std::string& method,
                                                       const std::string& data, const std::string& nodeid, int timeout,
                                                       const std::string& stream = {});

    /// The same, but one that could not be sent gives `RequestCompletionSource::Empty`, which yields nothing at once.
    RequestCompletionSource RawRequest(int servercode, const std::string& method, const std::string& data,
                                       const std::string& nodeid, int timeout, const std::string& stream = {});
    bool Post(int servercode, const std::string& method, const std::string& data, const std::string& nodeid,
              const std::string& stream = {});

    /// Cancels every waiting call, which ends as timed out.
    void ClearRequest();

    /// A reply whose call no longer waits counts as a push too. Handlers and parsers outlast reconnects.
    void On(int serverCode, int messageType, const PushHandler& onNotify);
    void Remove(int serviceId, int messageType, const PushHandler& onNotify);

    /// `parser` is the default instance of the push's message.
    void AddParser(int server_code, int replay_code, const ProtoMessage& parser);

    /// Null without a parser; throws for a body that does not parse.
    std::unique_ptr<ProtoMessage> ParseMessage(int server_code, int reply_code, const std::string& data) const;

    /// From the next open on; the period is at least a second.
    void SetCustomHeartBet(int mills, Delegate<void(PlexorClient&)> action);

    /// This client's one stub of that type.
    template <class T>
    T& Get() {
        for (const auto& service : services) {
            if (T* stub = dynamic_cast<T*>(service.get())) return *stub;
        }
        const auto stub = std::make_shared<T>();
        stub->SetClientProxy(this);
        services.push_back(stub);
        return *stub;
    }

    /// To the pushes that `AddParser` gave `T`, read with the parser registered for them; null when it gave none.
    /// With `refObj`, for as long as that lives.
    template <class T>
    std::shared_ptr<MessageObserver<T>> Subscribe(Delegate<void(const T&)> onRecived, const Owner* refObj = nullptr) {
        const auto key = msgType2MsgID.find(T::descriptor());
        if (key == msgType2MsgID.end()) return nullptr;
        const auto* parser = dynamic_cast<const T*>(msgId2Parser.at(key->second));
        if (!parser) return nullptr;
        const auto observer = Subscribe<T>(key->second >> 16, key->second & 0xFFFF, *parser);
        observer->SetRefObject(refObj);
        observer->OnRecived(std::move(onRecived));
        return observer;
    }

    /// To the pushes of that key, read with `parser`; they are dropped until `OnRecived` gives a handler.
    template <class T>
    std::shared_ptr<MessageObserver<T>> Subscribe(int server_code, int replay_code, const T& parser) {
        const auto observer = std::make_shared<MessageObserver<T>>(this, server_code, replay_code, parser);
        On(server_code, replay_code, {observer.get(), &MessageObserver<T>::OnMessage});
        observers.push_back(observer);
        return observer;
    }

    /// Name, address, port and state.
    std::string ToString() const;

protected:
    void OnConnectEvent() override;
    void OnCloseEvent() override { ClearRequest(); }
    void OnReciveDataEvent(const std::string& data) override;
    void OnDisconnect() override;

    std::uint32_t reqidCounter = 0;

private:
    /// Does something whenever `periodMs` have passed since `stampSeconds`, looking once a second while connected.
    struct Pulse {
        const char* name;
        std::int64_t stampSeconds = 0;
        Routine routine;
    };

    bool Finish(const plexor::Reply& reply);
    Task<> Beat(Pulse* pulse, const int* periodMs, Action action);
    void StopPulses();

    std::map<std::uint32_t, RequestCompletionSource> requests;
    std::map<int, Event<void(const plexor::Reply&)>> subjects;
    std::vector<std::shared_ptr<Owner>> observers;
    std::vector<std::shared_ptr<RpcService>> services;
    std::map<int, const ProtoMessage*> msgId2Parser;
    std::map<const google::protobuf::Descriptor*, int> msgType2MsgID;
    Delegate<void(PlexorClient&)> customHeartBeat;
    int customHeartBetMills = 0;
    Pulse keepAlive{"KeepAliveOperation"};
    Pulse heartBet{"HeartBetOperation"};
    RoutineSet routines;
};

/// A typed subscription to one kind of push. Its client holds it until it is disposed.
template <class T>
class PlexorClient::MessageObserver : public Owner, public std::enable_shared_from_this<MessageObserver<T>> {
public:
    MessageObserver(Ref<PlexorClient> client, int server_code, int replay_code, const T& parser)
        : ServerCode(server_code), ReplayCode(replay_code), Parser(parser), client(std::move(client)) {}

    /// The subscription ends at the first push after `refObject` is gone.
    void SetRefObject(const Owner* refObject) { owner = refObject ? refObject->GetLiveness() : Liveness(); }

    /// Replaces the handler; null disposes the subscription.
    void OnRecived(Delegate<void(const T&)> handler) {
        if (!handler) return Dispose();
        onRecived = std::move(handler);
    }

    void Dispose() {
        const auto self = this->shared_from_this();
        const Ref<PlexorClient> holder = std::exchange(client, nullptr);
        if (!holder) return;
        holder->Remove(ServerCode, ReplayCode, {this, &MessageObserver::OnMessage});
        std::erase(holder->observers, self);
    }

    void OnMessage(const plexor::Reply& reply) {
        const std::unique_ptr<T> body(Parser.New());
        if (!body->ParseFromString(reply.data())) return;
        owner.IsAlive() ? onRecived(*body) : Dispose();
    }

    const int ServerCode;
    const int ReplayCode;
    const T& Parser;

private:
    Ref<PlexorClient> client;
    Liveness owner;
    Delegate<void(const T&)> onRecived;
};

}  // namespace KavriFramework
