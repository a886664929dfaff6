#pragma once

#include <filesystem>

#include "host/app/Encoding.h"
#include "host/app/HttpClient.h"

namespace KilnHost {

struct ServerCall {
    std::string method = "GET";
    std::string path;
    Json parameters = Json::object();
    Json headers = Json::object();
    std::string host;  ///< Empty for the app API host.
    bool useCommonHeaders = true;
};

/// The app server's error numbers that the app has words of its own for.
enum ServerError : std::int64_t {
    kTransportFailed = -1,  ///< No envelope arrived.
    kBadToken = 1002,
    kNotEnoughGold = 1004,
    kPostcardRefused = 2100,
    kBettingClosed = 2101,
    kNoBetsLeft = 2102,
    kAlreadyBet = 2103,
    kNothingToRaise = 2104,
};

/// The server's envelope; a transport failure reads as one with `code` -1.
struct ServerReply {
    bool Succeeded() const { return code == 0; }

    std::int64_t code = 0;
    std::string error;
    Json data;
    std::int64_t serverTimeMs = 0;
};

/// The app server as the signed-in phone app calls it: with the user's token and signed parameters.
class AppServer {
public:
    static constexpr const char* kEnvironment = "TEST";
    using Handler = std::function<void(const ServerReply&)>;

    /// `now` gives seconds since 1970. Throws when the settings cannot be read.
    AppServer(const std::filesystem::path& settingsFile, const std::function<double()>& now);

    /// Fetches the user's token, which is the reply's data.
    void LogIn(std::int64_t user, Handler done);

    /// `done` always runs, once. A host that the settings do not name is refused, so that it never sees the token.
    void Call(const ServerCall& call, Handler done);

    const std::string& Token() const { return token; }
    void SetToken(std::string value) { token = std::move(value); }

    /// The language setting of the launch, in which the server then words its texts.
    void SetLanguage(int value) { language = value; }

    HttpClient& Http() { return http; }

private:
    std::string Setting(const std::string& pointer) const;
    std::string ApiHost() const;
    /// Whether `host` is one of the settings file's, by origin: the module writes a scheme in lower case and the host's
    /// name in any, whatever the file says.
    bool IsKnownHost(const std::string& host) const;
    std::string SignedQuery(const Json& parameters) const;
    HttpRequest Build(const ServerCall& call) const;

    Json settings;
    std::function<double()> now;
    HttpClient http;
    std::string token;
    int language = 0;
};

}  // namespace KilnHost
