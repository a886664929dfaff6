#pragma once

#include <map>
#include <tuple>

#include "gateway/PlexorClient.h"

namespace KavriFramework {

/// Base of the service stubs, which build calls and never send them. Get one with `PlexorClient::Get`.
class RpcService {
public:
    /// A method of a stub: call it with its request to get the call, or null, with a warning, when the client has no
    /// address. `extra` follows the stub's own arguments to the call's constructor: a typed call's reply parser.
    template <class Request, class Call, class... Extra>
    class Operation {
    public:
        /// `name` is the stub's own field, which outlives the operation.
        Operation(RpcService* service, const std::string& name, const Extra&... extra)
            : service(*service), name(name), extra(extra...) {
            service->operations[name] = [this](const ProtoMessage& request) -> std::shared_ptr<BaseRequest> {
                const auto* typed = dynamic_cast<const Request*>(&request);
                if (!typed) this->service.WarnOfFailure(this->name);
                return typed ? (*this)(*typed) : nullptr;
            };
        }

        std::shared_ptr<Call> operator()(const Request& request) const {
            if (!service.CanCall(name)) return nullptr;
            return std::apply(
                [&](const Extra&... more) {
                    return std::make_shared<Call>(service.ClientProxy, service.service_code, name,
                                                  request.SerializeAsString(), service.NodeId, more...);
                },
                extra);
        }

    private:
        RpcService& service;
        const std::string& name;
        std::tuple<const Extra&...> extra;
    };
    /// The parser is the reply's, from its package's `P_`.
    template <class Request, class Reply>
    using Typed = Operation<Request, TypedRequest<Reply>, Reply>;
    template <class Request>
    using Untyped = Operation<Request, BaseRequest>;
    using NamedOperation = Delegate<std::shared_ptr<BaseRequest>(const ProtoMessage&)>;

    RpcService(const RpcService&) = delete;
    virtual ~RpcService() = default;

    void SetClientProxy(Ref<PlexorClient> clientProxy) { ClientProxy = std::move(clientProxy); }
    void SetNodeId(std::string nodeId) { NodeId = std::move(nodeId); }

    /// Throws without a client, or when that has no address.
    void CheckNetClient() const;

    /// Connects if need be, and ends when the client is no longer connecting: read its state for the outcome.
    Task<> WaitForConencted() const;

    /// Empty for a name that this stub does not have.
    NamedOperation FindOperation(const std::string& name) const;

    const int service_code;
    Ref<PlexorClient> ClientProxy;
    std::string NodeId;

protected:
    RpcService(int serviceCode, const char* label) : service_code(serviceCode), label(label) {}

private:
    bool CanCall(const std::string& method) const;
    void WarnOfFailure(const std::string& method) const;

    const char* label;
    std::map<std::string, NamedOperation> operations;
};

}  // namespace KavriFramework
