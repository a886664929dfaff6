/*
 * Passes each call on to the `Server` it owns. Setting faults, taking the log and running a
 * caller's action go through `Server::Run`, so that they do not race with requests on the loop's
 * thread; the other calls go to the server directly.
 */
#include "sandbox/Sandbox.h"

#include "sandbox/Server.h"

namespace KilnSandbox {

Sandbox::Sandbox(Options options) : server(std::make_unique<Server>(std::move(options))) {}

// Defined here because `unique_ptr` needs the complete `Server` to delete it.
Sandbox::~Sandbox() = default;

bool Sandbox::Poll() {
    return server->Poll();
}

const Addresses& Sandbox::GetAddresses() const {
    return server->GetAddresses();
}

std::filesystem::path Sandbox::SettingsFile() const {
    return server->SettingsFile();
}

std::filesystem::path Sandbox::CaFile() const {
    return server->CaFile();
}

std::string Sandbox::TokenFor(UserId user) const {
    return server->TokenFor(user);
}

void Sandbox::SetFault(Fault fault) {
    // Capturing by reference works because `Run` returns only after the action has run.
    server->Run([&] { server->GetFaults().Set(std::move(fault)); });
}

std::uint64_t Sandbox::RedirectBodyBytes() const {
    return server->GetHostileBodies().RedirectBodyBytes();
}

std::vector<LoggedRequest> Sandbox::TakeRequests() {
    std::vector<LoggedRequest> requests;
    server->Run([&] { requests = server->TakeRequests(); });
    return requests;
}

void Sandbox::With(const std::function<void(Context&)>& action) {
    server->Run([&] { action(*server); });
}

}  // namespace KilnSandbox
