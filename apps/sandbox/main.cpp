#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "sandbox/Sandbox.h"

namespace {

/// Call before any thread starts, so that all of them inherit the mask.
sigset_t BlockEndSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

void ServeUntilInterrupted(KilnSandbox::Options options) {
    const sigset_t endSignals = BlockEndSignals();
    const KilnSandbox::Sandbox sandbox(std::move(options));
    fmt::print("https    {}\nhttp     {}\nca       {}\nsettings {}\n", sandbox.GetAddresses().https,
               sandbox.GetAddresses().http, sandbox.CaFile().string(), sandbox.SettingsFile().string());
    std::fflush(stdout);
    int received = 0;
    sigwait(&endSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    KilnSandbox::Options options;
    CLI::App app("Kiln's servers, on loopback. Give the settings file that it prints to kiln-host --settings.");
    app.add_option("--data", options.dataFolder, "Folder for the database, the CA certificate and the settings")
        ->required();
    app.add_option("--serve", options.servedFolder, "Static files and packages (default: the built content)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--https-port", options.httpsPort, "Default: as last time, or free")->check(CLI::Range(0, 65535));
    app.add_option("--http-port", options.httpPort, "Default: as last time, or free")->check(CLI::Range(0, 65535));
    app.add_option("--seed", options.seed, "Seed of all chance in the games");
    app.add_flag("--large-pictures", options.largePostcardPictures, "Serve the postcards' pictures 4096 pixels wide");
    CLI11_PARSE(app, argc, argv);

    try {
        ServeUntilInterrupted(std::move(options));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "kiln-sandbox: {}\n", error.what());
        return 1;
    }
}
