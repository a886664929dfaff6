#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/Framework.h"
#include "gateway/MessageText.h"
#include "platform/base/Task.h"
#include "plexor/gateway.pb.h"

namespace KavriFramework {

class PlexorClient;

/// Throws `std::runtime_error` when `bytes` are no such message.
void ParseBody(const std::string& bytes, ProtoMessage& message);

/// One call to a service, whose reply has no body to read. Main thread only.
class BaseRequest {
public:
    enum class ReqState {
        Succ,      ///< A reply came that is no gateway error.
        ReqError,  ///< It was not sent.
        RpcError,
        Timeout,  ///< No reply came in time, or the connection ended first.
    };

    static constexpr int kDefaultTimeoutMs = 5000;

    BaseRequest(Ref<PlexorClient> client, int serverCode, std::string method, std::string data, std::string nodeid);
    BaseRequest(const BaseRequest&) = default;
    virtual ~BaseRequest() = default;

    /// Ends with `State` set; throws only for a reply whose body does not parse. The call must outlive the task.
    Task<> SendAsync();

    /// Sends it as wanting no reply. True when the channel took it.
    bool Post() const;

    void SetLocalReqState(ReqState state) { State = state; }
    void SetLocalRpcError(plexor::RPCError rpcError) { Error = std::move(rpcError); }

    /// `google.protobuf.Empty` for a call without a typed reply.
    virtual const google::protobuf::Descriptor* ReplyType() const;

    Ref<PlexorClient> Client;
    int ServerCode;
    std::string Method;
    std::string NodeID;
    bool NoReply = false;  ///< For the caller's own use.
    std::string Stream;
    std::string Data;
    std::optional<int> Timeout;  ///< In milliseconds; below 1 for none.
    ReqState State = ReqState::Succ;
    std::optional<plexor::RPCError> Error;

protected:
    virtual void OnParseData(const std::string& /*bytes*/) {}
};

/// A call whose reply is a `T`, read with `parser`: the default instance of `T`, which the stubs take from the reply
/// package's `P_`.
template <class T>
class TypedRequest final : public BaseRequest {
public:
    TypedRequest(Ref<PlexorClient> client, int serverCode, std::string method, std::string data, std::string nodeid,
                 const T& parser = T::default_instance())
        : BaseRequest(std::move(client), serverCode, std::move(method), std::move(data), std::move(nodeid)),
          _parser(&parser) {}
    explicit TypedRequest(const BaseRequest& untyped) : BaseRequest(untyped) {}

    const google::protobuf::Descriptor* ReplyType() const override { return T::descriptor(); }

    /// Absent unless the call succeeded with a reply code other than 0.
    std::optional<T> Response;

private:
    void OnParseData(const std::string& bytes) override {
        const std::unique_ptr<T> body(_parser->New());
        ParseBody(bytes, *body);
        Response = std::move(*body);
    }

    const T* _parser = &T::default_instance();
};

}  // namespace KavriFramework
