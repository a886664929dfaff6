/*
 * Holds the listeners, routes, services and request log of one sandbox and decides the answer to
 * each request. A request enters through `Dispatch`, which parses and logs it, takes its fault and
 * answers now or after a wait. `Decide` then applies the fault or calls `Handle`, which runs the
 * nearest route inside a database transaction. In stepped mode the work is done by `Poll`; in
 * threaded mode it runs on the loop's thread, and `Run` carries actions from outside over to it.
 */
#include "sandbox/Server.h"

#include <fmt/format.h>

#include <boost/algorithm/string/replace.hpp>

#include <fstream>
#include <future>

#include "sandbox/RequestParsing.h"
#include "sandbox/StaticFiles.h"
#include "sandbox/transport/Certificates.h"

namespace KilnSandbox {
namespace {

namespace fs = std::filesystem;

// Bounds the log when nobody calls `TakeRequests`; the oldest entries go first.
constexpr std::size_t kRequestsKept = 5000;
/// Where a redirecting fault sends its client: below this, the same target is served as if there were no fault.
constexpr std::string_view kRedirected = "/redirected";
constexpr const char* kEnvironments[] = {"DEV",       "TEST",       "NEW_DEV", "NEW_TEST", "LITE_TEST",
                                         "SMALL_DEV", "SMALL_TEST", "AUDIT",   "Release"};

// Makes the folders absolute and present before the database and the file paths are derived from
// them. For a program at /x/bin/sandbox the served folder defaults to /x/content/served.
Options Completed(Options options) {
    if (options.dataFolder.empty()) throw std::runtime_error("the sandbox needs a data folder");
    options.dataFolder = fs::absolute(options.dataFolder);
    fs::create_directories(options.dataFolder);
    if (options.servedFolder.empty()) {
        options.servedFolder = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "content" / "served";
    }
    return options;
}

/// Readable by the owner alone: the settings hold the signing keys.
void WritePrivateFile(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.string() + ".tmp";
    std::ofstream stream(temporary, std::ios::binary);
    // Set while the file is still empty, so the text is never in it under the default permissions.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write);
    if (!(stream << text).flush()) throw std::runtime_error("cannot write " + file.string());
    // Renaming swaps the file in one step, so a reader finds either the old text or the whole new
    // one.
    fs::rename(temporary, file);
}

Json ServerSettings(const std::string& host, const Credentials& credentials, const fs::path& caFile) {
    const Json hostForBoth = {{"test", host}, {"release", host}};
    Json settings = {{"caFile", caFile.string()},
                     {"signKeys", {{"test", credentials.testKey}, {"release", credentials.releaseKey}}},
                     {"contentHosts", hostForBoth},
                     {"analyticsHosts", hostForBoth}};
    // Every environment gets the same host, so a client reaches this sandbox whichever one it is
    // set to.
    for (const char* name : kEnvironments) {
        settings["environments"][name] = {{"apiHost", host}, {"webHost", host}, {"gameWebApiHost", host}};
    }
    return settings;
}

// With a value, these two kinds still get a response decided, and the fault travels along with it.
bool GoesUnanswered(const Fault& fault) {
    return (fault.kind == FaultKind::Stall || fault.kind == FaultKind::Drop) && !fault.value;
}

}  // namespace

// The order matters: listening settles the ports that the settings name, and the loop starts last,
// when routes, services and files are in place.
Server::Server(Options given)
    : options(Completed(std::move(given))),
      database(options.dataFolder / "sandbox.db"),
      credentials(database),
      random(options.seed),
      hostileBodies(options.dataFolder / "hostile"),
      loop(options.clock ? Kiln::IoLoop::Mode::Stepped : Kiln::IoLoop::Mode::Threaded),
      timers(loop, options.clock) {
    ListenForHttp();
    settings = ServerSettings(addresses.https, credentials, CaFile());
    AddServices(*this);
    WritePrivateFile(SettingsFile(), settings.dump(2) + "\n");
    loop.Start();
}

Server::~Server() {
    // The loop stops before the services go, since its handlers call into them. They are then
    // removed newest first, so one that found an earlier service can still use it while being
    // destroyed.
    loop.Stop();
    while (!services.empty()) services.pop_back();
}

void Server::ListenForHttp() {
    const ServerIdentity identity = MakeServerIdentity(options.certificateNames);
    const auto listen = [this](const char* scheme, int port, const Kiln::TlsContext& tls) {
        // Captures `tls` by value, because the listener keeps this handler long after the function
        // has returned.
        const auto serve = [this, tls](std::unique_ptr<Kiln::Socket> socket) {
            ServeHttp(std::move(socket), tls, *this);
        };
        return fmt::format("://127.0.0.1:{}", port != 0 ? Listen(port, serve) : ListenAsBefore(scheme, serve));
    };
    const std::string secure = listen("https", options.httpsPort, identity.tls);
    const std::string plain = listen("http", options.httpPort, nullptr);
    // A second HTTPS address for the same server, the goal of `PortRedirect`. Its port is
    // remembered under a scheme name of its own.
    const std::string other = listen("other https", 0, identity.tls);
    addresses = {.https = "https" + secure,
                 .otherHttps = "https" + other,
                 .http = "http" + plain,
                 .wss = "wss" + secure,
                 .ws = "ws" + plain};
    WritePrivateFile(CaFile(), identity.caCertificate);
}

int Server::Listen(int port, Kiln::Listener::Handler handler) {
    // Asks the listener for its port, since `port` may be 0 for a free one.
    return listeners.emplace_back(std::make_unique<Kiln::Listener>(loop, port, std::move(handler)))->Port();
}

/// Clients store addresses and compare them with new ones, so a port that changed would void their caches.
int Server::ListenAsBefore(const std::string& scheme, const Kiln::Listener::Handler& handler) {
    database.Script("CREATE TABLE IF NOT EXISTS ports (scheme TEXT PRIMARY KEY, port INTEGER NOT NULL)");
    if (const auto last = database.Row("SELECT port FROM ports WHERE scheme = ?", scheme)) {
        try {
            return Listen(last->at("port").get<int>(), handler);
        } catch (const std::runtime_error& error) {
            // The old port may be in use by now. The sandbox then starts on another, which
            // replaces the stored one below.
            fmt::print(stderr, "sandbox: {}; taking a free one\n", error.what());
        }
    }
    const int port = Listen(0, handler);
    database.Run("INSERT OR REPLACE INTO ports VALUES (?, ?)", scheme, port);
    return port;
}

bool Server::Poll() {
    if (!loop.IsStepped()) return false;
    // Kept in a variable so that the loop is polled even when timers have run.
    const bool timersRan = timers.RunDue();
    return loop.Poll() || timersRan;
}

void Server::Run(const std::function<void()>& action) {
    if (loop.IsStepped()) return action();
    // The task carries an exception of the action into the future, and `get` throws it in the
    // caller's thread. It is shared because a `packaged_task` cannot be copied.
    const auto task = std::make_shared<std::packaged_task<void()>>(action);
    std::future<void> finished = task->get_future();
    loop.Post([task] { (*task)(); });
    finished.get();
}

std::vector<LoggedRequest> Server::TakeRequests() {
    std::vector<LoggedRequest> requests;
    // Copies the entries, as a delayed answer may still hold one and set its status later; the
    // copy taken here then keeps 0.
    for (const auto& entry : std::exchange(log, {})) requests.push_back(*entry);
    return requests;
}

void Server::Api(const std::string& path, ApiHandler handler) {
    // Authentication comes before the handler, which can rely on `user`. An `ApiError` from either
    // one becomes an envelope in `Handle`.
    Route(path, [this, handler = std::move(handler)](Request request) {
        request.user = Authenticate(request);
        return Envelope(handler(request));
    });
}

UserId Server::Authenticate(const Request& request) const {
    const std::optional<UserId> user = UserOf(request.Header("authorize-token").value_or(""));
    if (!user) throw ApiError(kBadToken, "bad token");
    // With a JSON body the signature covers the query's pairs alone; otherwise it covers form
    // fields too. A request without such pairs needs no signature.
    const Pairs covered = HasJsonBody(request) ? ParseQuery(request.query) : request.parameters;
    if (!covered.empty() && !credentials.IsSigned(covered)) throw ApiError(kBadSignature, "bad signature");
    return *user;
}

void Server::Route(const std::string& path, Handler handler) {
    routes[path] = std::move(handler);
}

void Server::ServeFolder(const std::string& prefix, const fs::path& folder) {
    // Skips the prefix and its slash: for "/files" that is 7 characters, so "/files/a/b.txt" asks
    // for "a/b.txt". The route's closing slash lets `FindRoute` match everything below it.
    Route(prefix + "/", [folder, skipped = prefix.size() + 1](const Request& request) {
        return ServeFile(folder, std::string_view(request.path).substr(skipped));
    });
}

void Server::WebSocket(const std::string& path, WebSocketHandler handler) {
    webSockets[path] = std::move(handler);
}

int Server::ListenTcp(PeerHandler handler) {
    return Listen(0, [handler = std::move(handler)](std::unique_ptr<Kiln::Socket> socket) {
        ServeTcp(std::move(socket), handler);
    });
}

Response Server::Envelope(const Json& data) const {
    return MakeEnvelope(0, "", data);
}

Response Server::MakeEnvelope(int errorNumber, std::string_view error, const Json& data) const {
    // Read once, so that both times in the envelope agree: 1999 ms goes with 1 s.
    const std::int64_t nowMs = NowMs();
    const Json envelope = {{"errno", errorNumber},
                           {"error", error},
                           {"serverTime", nowMs / 1000},
                           {"serverTimeMs", nowMs},
                           {"data", data}};
    return {.body = WriteJson(envelope), .contentType = "application/json"};
}

Context::TimerId Server::After(double seconds, std::function<void()> action) {
    return timers.After(seconds, std::move(action));
}

Service& Server::Keep(std::unique_ptr<Service> service) {
    return *services.emplace_back(std::move(service));
}

Service& Server::Find(const std::type_info& type) {
    for (const auto& entry : services) {
        Service& service = *entry;
        // Compares the exact dynamic type, so asking for a base class does not find a derived
        // service.
        if (typeid(service) == type) return service;
    }
    throw std::logic_error(fmt::format("the sandbox has no service {}", type.name()));
}

void Server::Dispatch(Request request, bool wantsWebSocket, std::function<void(Reply)> done) {
    // Until `ParseTarget` has run, `path` holds the undecoded target with its query.
    std::string target = std::move(request.path);
    const bool isRedirected = target.starts_with(std::string(kRedirected) + "/");
    // Leaves the slash: "/redirected/a?b=1" becomes "/a?b=1" and is logged and routed as such.
    if (isRedirected) target.erase(0, kRedirected.size());
    ParseTarget(request, target);
    // Shared between the log and the answer: a delayed answer still needs the request after the
    // log has dropped it.
    const auto entry = log.emplace_back(std::make_shared<LoggedRequest>(std::move(request)));
    if (log.size() > kRequestsKept) log.pop_front();
    entry->user = UserOf(entry->Header("authorize-token").value_or("")).value_or(0);

    // A redirected request takes no fault, or it could be redirected again without end.
    const Fault fault = isRedirected ? Fault{} : faults.Take(entry->path);
    auto answer = [this, entry, wantsWebSocket, fault, target, done = std::move(done)] {
        Reply reply = HostileBodies::Redirects(fault.kind) ? Reply{.response = Redirect(fault, target)}
                                                           : Decide(*entry, wantsWebSocket, fault);
        // An unanswered request keeps the status 0 in the log.
        if (!GoesUnanswered(reply.fault)) entry->status = reply.response.status;
        done(std::move(reply));
    };
    // A lag adds to any kind of fault. A lag of 0.5 with a `Delay` without a value waits 1.5
    // seconds.
    const double wait = fault.lag + (fault.kind == FaultKind::Delay ? fault.value.value_or(1) : 0);
    if (wait > 0) {
        After(wait, std::move(answer));
    } else {
        answer();
    }
}

Response Server::Redirect(const Fault& fault, const std::string& target) const {
    const std::string redirected = std::string(kRedirected) + target;
    switch (fault.kind) {
        case FaultKind::PortRedirect: return hostileBodies.Redirect(fault, addresses.otherHttps + redirected);
        // Leads back to the plain target, without the prefix, so the next request asks for a fault
        // again.
        case FaultKind::FatRedirect: return hostileBodies.Redirect(fault, target);
        case FaultKind::EmptyRedirect: return hostileBodies.Redirect(fault, "");
        default: return hostileBodies.Redirect(fault, redirected);
    }
}

Reply Server::Decide(const Request& request, bool wantsWebSocket, const Fault& fault) {
    // The faults up to `Makes`, except `Local`, answer without running the route, so its handler
    // changes nothing.
    if (fault.kind == FaultKind::Status)
        return {.response = {.status = static_cast<int>(fault.value.value_or(500)), .body = "fault"}};
    if (GoesUnanswered(fault)) return {.fault = fault};
    if (fault.kind == FaultKind::Local) return {.response = NamingLocalFiles(Handle(request))};
    if (HostileBodies::Makes(fault.kind)) return {.response = hostileBodies.Make(fault)};

    const auto endpoint = webSockets.find(request.path);
    // The remaining faults go along with the finished response, for the sender to apply.
    if (!wantsWebSocket || endpoint == webSockets.end()) return {.response = Handle(request), .fault = fault};

    // A handshake has no body to damage or cut short. Damaged, it lacks its acceptance; cut short, it never begins.
    const Response switching{.status = 101};
    if (fault.kind == FaultKind::Corrupt) return {.response = switching};
    // Drops the fault's value, so that `GoesUnanswered` holds and no status is logged.
    if (fault.kind == FaultKind::Stall || fault.kind == FaultKind::Drop) return {.fault = {.kind = fault.kind}};
    // Copies the handler and the request, which the upgrade may need after this call has returned.
    return {.response = switching, .upgrade = [handler = endpoint->second, request](const std::shared_ptr<Peer>& peer) {
                handler(peer, request);
            }};
}

Response Server::Handle(const Request& request) {
    const Handler* handler = FindRoute(request.path);
    if (!handler) return {.status = 404, .body = "not found"};
    try {
        Response response;
        // The catches stand outside the transaction, so an exception passes through it before it
        // becomes an answer. `ApiError` must be caught first, being a `std::exception` too.
        database.Transaction([&] { response = (*handler)(request); });
        return response;
    } catch (const ApiError& error) {
        return MakeEnvelope(error.number, error.what(), nullptr);
    } catch (const std::exception& error) {
        fmt::print(stderr, "sandbox: {} failed: {}\n", request.path, error.what());
        return {.status = 500, .body = error.what()};
    }
}

/// A server that misbehaves so: every address of this sandbox in the body becomes a file in the data folder's "local".
Response Server::NamingLocalFiles(Response response) const {
    const std::string folder = "file://" + (options.dataFolder / "local").string();
    // Changes only `body`; a response streamed from a file or made piece by piece stays as it is.
    for (const std::string& own : {addresses.https, addresses.http}) boost::replace_all(response.body, own, folder);
    return response;
}

/// The route of exactly this path, or else of the nearest folder above it.
const Context::Handler* Server::FindRoute(std::string path) const {
    while (!path.empty()) {
        if (const auto route = routes.find(path); route != routes.end()) return &route->second;
        // Removing the last character first gets past a closing slash, which would otherwise be
        // found again forever. "/a/b" is tried as "/a/b", "/a/" and "/", so only a route that ends
        // in a slash serves what lies below it.
        path.pop_back();
        path.erase(path.rfind('/') + 1);
    }
    return nullptr;
}

}  // namespace KilnSandbox
