#pragma once

#include <functional>
#include <memory>
#include <random>
#include <typeinfo>

#include "sandbox/Messages.h"
#include "sandbox/Peer.h"

namespace KilnSandbox {

class Database;
struct Options;

/// One group of endpoints with its state. It takes a `Context&` in its constructor, registers its routes there and is
/// listed in services/Services.cpp. It outlives every call of its handlers, which may therefore capture `this`.
class Service {
public:
    virtual ~Service() = default;
};

/// Where the sandbox listens, as base addresses without a trailing slash.
struct Addresses {
    std::string https;
    /// Another https port of the same host, which serves the same, as another server of that host would.
    std::string otherHttps;
    std::string http;
    std::string wss;
    std::string ws;
};

/// What a service may ask of the sandbox. All of it, and every handler, runs on the sandbox's one thread. Each HTTP
/// handler is one database transaction.
class Context {
public:
    using ApiHandler = std::function<Json(const Request&)>;
    using Handler = std::function<Response(const Request&)>;
    using PeerHandler = std::function<void(const std::shared_ptr<Peer>&)>;
    using WebSocketHandler = std::function<void(const std::shared_ptr<Peer>&, const Request& opening)>;
    using TimerId = std::uint64_t;

    /// An app-server call, by GET or POST. It needs a good "authorize-token" and, when it has query or form parameters,
    /// a good "_sign" and "_time". What the handler returns becomes the envelope's "data"; see also `ApiError`.
    virtual void Api(const std::string& path, ApiHandler handler) = 0;
    /// Any method, nothing checked, no envelope. A `path` that ends in a slash takes everything below it.
    virtual void Route(const std::string& path, Handler handler) = 0;
    /// Serves the files in `folder`, and nothing outside it, below `prefix` (such as "/static").
    virtual void ServeFolder(const std::string& prefix, const std::filesystem::path& folder) = 0;
    /// On both ws and wss. The first sub-protocol offered is accepted.
    virtual void WebSocket(const std::string& path, WebSocketHandler handler) = 0;
    /// Listens on a free loopback port and gives its number.
    virtual int ListenTcp(PeerHandler handler) = 0;

    /// A successful envelope around `data`, for a `Route`.
    virtual Response Envelope(const Json& data) const = 0;

    /// Seconds since 1970 on the shared clock.
    virtual double Now() const = 0;
    std::int64_t NowMs() const { return static_cast<std::int64_t>(Now() * 1000.0); }
    /// Runs `action` once, when `seconds` have passed on the shared clock. No timer has the id 0.
    virtual TimerId After(double seconds, std::function<void()> action) = 0;
    virtual void Cancel(TimerId timer) = 0;

    virtual std::string TokenFor(UserId user) const = 0;
    /// Nothing for a token that this sandbox did not issue.
    virtual std::optional<UserId> UserOf(std::string_view token) const = 0;

    virtual Database& GetDatabase() = 0;
    /// Seeded from the options, so that a run can be repeated.
    virtual std::mt19937_64& Random() = 0;
    virtual const Options& GetOptions() const = 0;
    virtual const Addresses& GetAddresses() const = 0;
    /// The settings file's content, written once all services have been made. A service may add members.
    virtual Json& Settings() = 0;

    template <class T>
    T& Add() {
        return static_cast<T&>(Keep(std::make_unique<T>(*this)));
    }

    /// A service that was added earlier; throws when there is none.
    template <class T>
    T& Get() {
        return static_cast<T&>(Find(typeid(T)));
    }

protected:
    ~Context() = default;
    virtual Service& Keep(std::unique_ptr<Service> service) = 0;
    virtual Service& Find(const std::type_info& type) = 0;
};

/// Adds every service of the sandbox.
void AddServices(Context& context);

}  // namespace KilnSandbox
