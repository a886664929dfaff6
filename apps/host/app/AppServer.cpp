/*
 * Builds signed requests to the app server, sends them through `HttpClient` and turns the outcome
 * into a `ServerReply`. `Call` goes through `Build`, which checks the host and path and adds
 * headers and the signed query; `Unwrap` then reads the envelope. In `Call`, failures to build,
 * transfer or parse all reach the handler as `kTransportFailed`. `LogIn` passes on the raw body as
 * data, and it is for the caller to store it with `SetToken` before later requests carry it.
 */
#include "host/app/AppServer.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "platform/net/Url.h"

namespace KilnHost {
namespace {

constexpr int kDeepestJson = 64;

Json ReadSettings(const std::filesystem::path& file) {
    // With exceptions turned off, a missing or malformed file parses to a discarded value, which
    // is no object, so both end in the throw below.
    Json settings = Json::parse(std::ifstream(file), nullptr, false);
    if (!settings.is_object()) throw std::runtime_error("cannot read the settings file " + file.string());
    return settings;
}

/// The form in which a parameter is sent and signed.
std::string ParameterText(const Json& value) {
    // Strings go without JSON quotes, while numbers, arrays and objects keep their JSON text: true
    // becomes "True", 12 becomes "12".
    if (value.is_string()) return value;
    if (value.is_boolean()) return value ? "True" : "False";
    return value.is_null() ? "" : Dump(value);
}

const char* LanguageTag(int language) {
    constexpr const char* kTags[] = {"zh-CN", "zh-TW", "en", "zh-HK"};
    // Language 1 gives "zh-TW"; a negative number or one past the table gives "en".
    return language >= 0 && language < std::ssize(kTags) ? kTags[language] : "en";
}

ServerReply Failed(std::string error) {
    return {.code = kTransportFailed, .error = std::move(error)};
}

ServerReply FailureOf(const HttpResult& result) {
    // A completed exchange has no transport error to quote, so its status is told instead, such as
    // "HTTP status 404".
    return Failed(result.ending == Kiln::HttpEnding::Completed ? fmt::format("HTTP status {}", result.status)
                                                               : result.error);
}

ServerReply Unwrap(const HttpResult& result) {
    if (!result.IsSuccess()) return FailureOf(result);
    try {
        const Json envelope = Json::parse(result.body, [](int depth, Json::parse_event_t, Json&) {
            // Throwing ends the parse at once, whereas returning false would only drop the value
            // and read on. The catch below turns it into a failed reply.
            if (depth > kDeepestJson) throw std::length_error("too deep");
            return true;
        });
        // Only "errno" must be there. A missing one, or a field of the wrong type, throws and is
        // caught below.
        return {envelope.at("errno"), ParameterText(envelope.value("error", Json())), envelope.value("data", Json()),
                envelope.value("serverTimeMs", std::int64_t{0})};
    } catch (const std::exception&) {
        return Failed("the server's reply is not an envelope");
    }
}

}  // namespace

// `settings` is declared before `http`, so it is already read when `http` takes its "caFile".
AppServer::AppServer(const std::filesystem::path& settingsFile, const std::function<double()>& now)
    : settings(ReadSettings(settingsFile)), now(now), http(settings.value("caFile", ""), now) {}

void AppServer::LogIn(std::int64_t user, Handler done) {
    const HttpRequest request = Build({.method = "POST", .path = "/test/api/login", .parameters = {{"userId", user}}});
    http.Send(request, [done = std::move(done)](const HttpResult& result) {
        done(result.IsSuccess() ? ServerReply{.data = result.body} : FailureOf(result));
    });
}

void AppServer::Call(const ServerCall& call, Handler done) {
    HttpRequest request;
    try {
        request = Build(call);
    } catch (const std::exception& error) {
        // Here the handler runs before `Call` returns; otherwise it runs in a later
        // `HttpClient::Deliver`. Callers must be ready for both.
        return done(Failed(error.what()));
    }
    http.Send(request, [done = std::move(done)](const HttpResult& result) { done(Unwrap(result)); });
}

HttpRequest AppServer::Build(const ServerCall& call) const {
    if (!call.host.empty() && !IsKnownHost(call.host)) throw std::invalid_argument("unknown host " + call.host);
    // Host and path are simply joined, so without the slash the path would run on into the host's
    // name.
    if (!call.path.starts_with('/')) throw std::invalid_argument("the path must begin with /");

    HttpRequest request{.url = (call.host.empty() ? ApiHost() : call.host) + call.path, .method = call.method};
    if (!token.empty()) request.headers.emplace_back("authorize-token", token);
    if (call.useCommonHeaders)
        request.headers.insert(
            request.headers.end(),
            {{"App-Version", "3.0.0"}, {"Cli-App-Lang", LanguageTag(language)}, {"Cli-Os", "desktop"}});
    // These are appended, so a name that is also a common header is sent twice rather than
    // replaced.
    for (const auto& [name, value] : call.headers.items()) request.headers.emplace_back(name, ParameterText(value));

    const std::string query = SignedQuery(call.parameters);
    if (call.method != "GET") {
        request.body = query;
        request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    } else if (!query.empty()) {
        request.url += "?" + query;
    }
    return request;
}

// The signature covers the unencoded pairs in sorted order, while the query keeps the object's
// order and is encoded. For b=2 and a=1 at time 100.7, the digest is of "a=1&b=2|100|" and the
// key, and the result is "b=2&a=1&_sign=...&_time=100". The same truncated time must stand in
// both. Without parameters nothing is signed.
std::string AppServer::SignedQuery(const Json& parameters) const {
    if (parameters.empty()) return {};
    std::string query;
    std::vector<std::string> pairs;
    for (const auto& [key, value] : parameters.items()) {
        const std::string text = ParameterText(value);
        pairs.push_back(key + "=" + text);
        query += Kiln::EncodeUrlComponent(key) + "=" + Kiln::EncodeUrlComponent(text) + "&";
    }
    std::ranges::sort(pairs);
    const auto time = static_cast<std::int64_t>(now());
    const std::string signature =
        Md5Hex(fmt::format("{}|{}|{}", fmt::join(pairs, "&"), time, Setting("/signKeys/test")));
    return fmt::format("{}_sign={}&_time={}", query, signature, time);
}

std::string AppServer::Setting(const std::string& pointer) const {
    const std::string value = settings.value(Json::json_pointer(pointer), "");
    if (value.empty()) throw std::runtime_error("the settings file lacks " + pointer);
    return value;
}

std::string AppServer::ApiHost() const {
    return Setting(fmt::format("/environments/{}/apiHost", kEnvironment));
}

bool AppServer::IsKnownHost(const std::string& host) const {
    const std::optional<Kiln::Url> asked = Kiln::Url::Parse(host);
    if (!asked) return false;
    // Hosts of every environment count, not just those of `kEnvironment`. Entries that are not
    // strings, or not URLs, are passed over.
    return std::ranges::any_of(settings.at("environments"), [&](const Json& hosts) {
        return std::ranges::any_of(hosts, [&](const Json& known) {
            const std::optional<Kiln::Url> url =
                known.is_string() ? Kiln::Url::Parse(known.get<std::string>()) : std::nullopt;
            return url && url->GetOrigin() == asked->GetOrigin();
        });
    });
}

}  // namespace KilnHost
