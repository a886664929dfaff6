/*
 * Sends a call and turns what comes back into its State, Error and body. SendAsync gets a source
 * from the client, awaits it and sorts the result; ParseBody reads an error directly, and a reply
 * by way of OnParseData.
 */
#include "gateway/Requests.h"

#include <google/protobuf/empty.pb.h>

#include "gateway/PlexorClient.h"

namespace KavriFramework {

void ParseBody(const std::string& bytes, ProtoMessage& message) {
    if (!message.ParseFromString(bytes)) throw std::runtime_error("the body is no " + message.GetTypeName());
}

BaseRequest::BaseRequest(Ref<PlexorClient> client, int serverCode, std::string method, std::string data,
                         std::string nodeid)
    : Client(std::move(client)),
      ServerCode(serverCode),
      Method(std::move(method)),
      NodeID(std::move(nodeid)),
      Data(std::move(data)) {}

Task<> BaseRequest::SendAsync() {
    // An unset Timeout becomes 5000, while a Timeout of 0 is passed on as 0 and so means no
    // time-out.
    const auto source =
        Client ? Client->SendRequest(ServerCode, Method, Data, NodeID, Timeout.value_or(kDefaultTimeoutMs), Stream)
               : std::nullopt;
    if (!source) {
        State = ReqState::ReqError;
        co_return;
    }
    const std::optional<plexor::Reply> reply = co_await *source;
    // RPC_ERROR marks a gateway error only together with service code 0. From any other service
    // the same number is an ordinary reply code, and the call succeeds.
    if (!reply) {
        State = ReqState::Timeout;
    } else if (reply->service_code() == 0 && reply->code() == plexor::RPC_ERROR) {
        State = ReqState::RpcError;
        ParseBody(reply->data(), Error.emplace());
    } else {
        State = ReqState::Succ;
        // Code 0 leaves the body unread. State is set before parsing, so it stays Succ when the
        // body makes this throw.
        if (reply->code() != 0) OnParseData(reply->data());
    }
}

bool BaseRequest::Post() const {
    return Client && Client->Post(ServerCode, Method, Data, NodeID);
}

const google::protobuf::Descriptor* BaseRequest::ReplyType() const {
    return google::protobuf::Empty::descriptor();
}

}  // namespace KavriFramework
