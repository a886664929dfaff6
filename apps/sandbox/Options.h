#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace KilnSandbox {

struct Options {
    /// Receives the database, the CA certificate and the settings file. It is created when missing.
    std::filesystem::path dataFolder;
    /// Static files, among them the content host's "Bundles". Empty: the built content, found from the program's place.
    std::filesystem::path servedFolder;
    /// 0 takes the port of the last start in this data folder, or else a free one.
    int httpsPort = 0;
    int httpPort = 0;
    std::uint64_t seed = 1;
    /// Seconds since 1970. With a clock the sandbox starts no thread and works only inside `Sandbox::Poll`; without
    /// one it runs on a thread of its own, in real time.
    std::function<double()> clock;
    /// Serves the postcards' pictures 4096 pixels on a side, as a careless server would.
    bool largePostcardPictures = false;
    /// Whom the server certificate is made out to.
    std::vector<std::string> certificateNames = {"IP:127.0.0.1", "DNS:localhost"};
};

}  // namespace KilnSandbox
