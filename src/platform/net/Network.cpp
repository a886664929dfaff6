/*
 * Holds the module's one network state and implements the public functions around it. The state
 * starts its loop on construction and stops it at shutdown or destruction. The lookup with a
 * callback runs on the loop and answers on the main thread, while the certificate check and the
 * IPv6 probe run on the caller's thread without the loop.
 */
#include "platform/net/Network.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"
#include "platform/base/Threads.h"
#include "platform/net/NetworkState.h"

namespace Kiln {
namespace {

// Under a stepped clock the loop has no thread of its own, so `Background` polls it.
struct SharedNetwork : Owner {
    SharedNetwork() {
        Background::AddPoller({this, [this] { return state->Loop().Poll(); }});
        Background::OnShutdown({this, [this] { state->Loop().Stop(); }});
    }

    const std::shared_ptr<NetworkState> state = std::make_shared<NetworkState>();
};

PerModule<SharedNetwork> shared;

Path ExtraCaFile() {
    return Settings::Text("caFile").value_or("");
}

}  // namespace

// Members are built in the order of their declaration, so `caFile` and `loop` exist before `curl`
// takes them. The loop starts last, when all of them are ready.
NetworkState::NetworkState()
    : caFile(ExtraCaFile()),
      loop(Clock::IsStepped() ? IoLoop::Mode::Stepped : IoLoop::Mode::Threaded),
      curl(loop, caFile) {
    loop.Start();
}

// The loop must stand still before the members that its handlers use are destroyed.
NetworkState::~NetworkState() {
    loop.Stop();
}

std::shared_ptr<NetworkState> NetworkState::Get() {
    return shared->state;
}

void NetworkState::SetFaultHook(Delegate<bool(const std::string&)> hook) {
    const std::lock_guard lock(hookMutex);
    faultHook = std::move(hook);
}

bool NetworkState::Refuses(const std::string& address) {
    std::unique_lock lock(hookMutex);
    // The hook is copied under the lock and called without it, so a hook that sets another hook
    // does not deadlock.
    const auto hook = faultHook;
    lock.unlock();
    return hook(address);
}

const TlsContext& NetworkState::ClientTls() {
    // Built on first use without a lock, which is why one thread alone may call this.
    if (!clientTls) clientTls = MakeClientTlsContext(caFile);
    return clientTls;
}

void Network::SetFaultHook(Delegate<bool(const std::string&)> hook) {
    NetworkState::Get()->SetFaultHook(std::move(hook));
}

std::vector<std::string> Network::LookUp(const std::string& host) {
    return LookUpHost(host);
}

void Network::LookUp(const std::string& host, Delegate<void(const std::vector<std::string>&)> done) {
    IoLoop& loop = NetworkState::Get()->Loop();
    loop.Post([&loop, host, done = std::move(done), order = MainThread::NextOrder()] {
        LookUpHost(loop, host, [done, order](std::vector<std::string> addresses) {
            MainThread::Post([done, addresses = std::move(addresses)] { done(addresses); }, order);
        });
    });
}

bool Network::IsTrustedCertificate(std::string_view certificate) {
    // `d2i_X509` advances the pointer that it is given, so it gets a local one. Bytes that do not
    // parse give null, and the answer is then false.
    const auto* bytes = reinterpret_cast<const unsigned char*>(certificate.data());
    const std::unique_ptr<X509, decltype(&X509_free)> parsed(d2i_X509(nullptr, &bytes, std::ssize(certificate)),
                                                             X509_free);
    const TlsContext tls = MakeClientTlsContext(ExtraCaFile());
    const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> check(X509_STORE_CTX_new(),
                                                                                X509_STORE_CTX_free);
    return parsed && check &&
           X509_STORE_CTX_init(check.get(), SSL_CTX_get_cert_store(tls.get()), parsed.get(), nullptr) == 1 &&
           X509_STORE_CTX_set_default(check.get(), "ssl_server") == 1 && X509_verify_cert(check.get()) == 1;
}

// Opening a socket shows that the system knows the address family, not that an IPv6 route exists.
bool Network::SupportsIpv6() {
    const int probe = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) close(probe);
    return probe >= 0;
}

}  // namespace Kiln
