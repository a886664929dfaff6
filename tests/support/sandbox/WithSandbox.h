#pragma once

#include <optional>

#include "sandbox/Sandbox.h"
#include "support/RuntimeTest.h"

namespace Kiln::Testing {

/// Adds a sandbox on the shared clock to `RuntimeTest` or a fixture built on it, and points the settings at it. With
/// `options.timeSource` cleared, both run on threads of their own. Link `kiln_test_sandbox`.
template <class Base>
class WithSandbox : public Base {
protected:
    WithSandbox() {
        sandboxOptions.dataFolder = this->folder / "sandbox";
        sandboxOptions.servedFolder = this->folder / "served";
    }

    void SetUp() override {
        StartSandbox();
        Base::SetUp();
    }

    bool PumpPeers() override { return sandbox && sandbox->Poll(); }

    /// Replaces the sandbox. It has a new CA, which a running runtime learns only by `Restart`.
    void StartSandbox() {
        if (this->options.timeSource)
            sandboxOptions.clock = [this] { return static_cast<double>(this->WallMs()) / 1000; };
        sandbox.emplace(sandboxOptions);
        this->options.settings = Files::Read(sandbox->SettingsFile());
    }

    std::string Https(const std::string& path) const { return sandbox->GetAddresses().https + path; }
    std::string Http(const std::string& path) const { return sandbox->GetAddresses().http + path; }

    /// Serves `bytes` at `path`, which begins with a slash, and gives its URL.
    std::string Serve(const std::string& path, std::string_view bytes) const {
        Files::Write(sandboxOptions.servedFolder / path.substr(1), bytes);
        return Https(path);
    }

    std::string Route(const std::string& path, KilnSandbox::Context::Handler handler) {
        sandbox->With([&](KilnSandbox::Context& context) { context.Route(path, std::move(handler)); });
        return Https(path);
    }

    /// The paths that have been asked for since the last call.
    std::vector<std::string> TakeRequestedPaths() {
        std::vector<std::string> paths;
        for (const auto& request : sandbox->TakeRequests()) paths.push_back(request.path);
        return paths;
    }

    /// Change these in a constructor. Clear `servedFolder` to serve the built content.
    KilnSandbox::Options sandboxOptions;
    std::optional<KilnSandbox::Sandbox> sandbox;
};

/// Nothing listens there.
inline constexpr const char* kClosedPort = "127.0.0.1:1";

}  // namespace Kiln::Testing
