#pragma once

#include "sandbox/Faults.h"
#include "sandbox/Options.h"
#include "sandbox/Service.h"

namespace KilnSandbox {

class Server;

/// Its `user` is whom its token names, whether or not the route demands one; 0 without a token of this sandbox.
struct LoggedRequest : Request {
    /// 101 for a WebSocket opening; 0 when no answer has been given.
    int status = 0;
};

/// All of Kiln's servers, on loopback. It shares no state with the module, and any number can live in one process.
/// Use it from one thread.
class Sandbox {
public:
    /// Listens and writes the settings file before it returns. Throws `std::runtime_error` when it cannot.
    explicit Sandbox(Options options);
    ~Sandbox();

    /// For a sandbox with a clock: does all that can be done now. True when something ran or bytes are still on their
    /// way to a client; the clock should stand still until this and the module's poll are both false in one round.
    bool Poll();

    const Addresses& GetAddresses() const;
    /// Points the module at this sandbox.
    std::filesystem::path SettingsFile() const;
    std::filesystem::path CaFile() const;
    std::string TokenFor(UserId user) const;

    void SetFault(Fault fault);
    /// The bytes of the bodies of redirecting faults made so far, a piece at a time just before it is sent.
    std::uint64_t RedirectBodyBytes() const;
    /// What has arrived since the last call, oldest first. Only the latest few thousand are kept.
    std::vector<LoggedRequest> TakeRequests();

    /// Runs `action` on the sandbox's thread and waits for it; its exception is thrown here. This is how a test reaches
    /// a service or adds a route of its own.
    void With(const std::function<void(Context&)>& action);

private:
    std::unique_ptr<Server> server;
};

}  // namespace KilnSandbox
