#pragma once

#include <deque>
#include <map>

#include "platform/net/io/IoLoop.h"
#include "sandbox/Credentials.h"
#include "sandbox/Database.h"
#include "sandbox/HostileBodies.h"
#include "sandbox/Sandbox.h"
#include "sandbox/Timers.h"
#include "sandbox/transport/Connections.h"

namespace KilnSandbox {

/// The inside of a `Sandbox`: routes, services and listeners. Once started, it belongs to its loop's thread.
class Server final : public Context, private Dispatcher {
public:
    explicit Server(Options options);
    ~Server();

    bool Poll();
    /// Runs `action` on the loop's thread and waits for it.
    void Run(const std::function<void()>& action);

    std::filesystem::path SettingsFile() const { return options.dataFolder / "settings.json"; }
    std::filesystem::path CaFile() const { return options.dataFolder / "ca.pem"; }
    Faults& GetFaults() { return faults; }
    const HostileBodies& GetHostileBodies() const { return hostileBodies; }
    std::vector<LoggedRequest> TakeRequests();

    void Api(const std::string& path, ApiHandler handler) override;
    void Route(const std::string& path, Handler handler) override;
    void ServeFolder(const std::string& prefix, const std::filesystem::path& folder) override;
    void WebSocket(const std::string& path, WebSocketHandler handler) override;
    int ListenTcp(PeerHandler handler) override;
    Response Envelope(const Json& data) const override;
    double Now() const override { return timers.Now(); }
    TimerId After(double seconds, std::function<void()> action) override;
    void Cancel(TimerId timer) override { timers.Cancel(timer); }
    std::string TokenFor(UserId user) const override { return credentials.TokenFor(user); }
    std::optional<UserId> UserOf(std::string_view token) const override { return credentials.UserOf(token); }
    Database& GetDatabase() override { return database; }
    std::mt19937_64& Random() override { return random; }
    const Options& GetOptions() const override { return options; }
    const Addresses& GetAddresses() const override { return addresses; }
    Json& Settings() override { return settings; }

private:
    Service& Keep(std::unique_ptr<Service> service) override;
    Service& Find(const std::type_info& type) override;
    void Dispatch(Request request, bool wantsWebSocket, std::function<void(Reply)> done) override;
    void Later(double seconds, std::function<void()> action) override { After(seconds, std::move(action)); }

    void ListenForHttp();
    int Listen(int port, Kiln::Listener::Handler handler);
    /// On the port that the last start took, or on a free one when there was none or it is in use.
    int ListenAsBefore(const std::string& scheme, const Kiln::Listener::Handler& handler);
    /// The reply of a redirecting fault to a request for `target` (its path and query, as it came).
    Response Redirect(const Fault& fault, const std::string& target) const;
    Reply Decide(const Request& request, bool wantsWebSocket, const Fault& fault);
    Response Handle(const Request& request);
    Response NamingLocalFiles(Response response) const;
    const Handler* FindRoute(std::string path) const;
    UserId Authenticate(const Request& request) const;
    Response MakeEnvelope(int errorNumber, std::string_view error, const Json& data) const;

    const Options options;
    Database database;
    const Credentials credentials;
    std::mt19937_64 random;
    Addresses addresses;
    Json settings;
    Faults faults;
    HostileBodies hostileBodies;
    std::deque<std::shared_ptr<LoggedRequest>> log;

    // What follows may own sockets, and so has to go before the loop does.
    Kiln::IoLoop loop;
    Timers timers;
    std::vector<std::unique_ptr<Kiln::Listener>> listeners;
    std::map<std::string, Handler> routes;
    std::map<std::string, WebSocketHandler> webSockets;
    std::vector<std::unique_ptr<Service>> services;
};

}  // namespace KilnSandbox
