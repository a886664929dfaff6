#include "sandbox/transport/Certificates.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <random>

namespace KilnSandbox {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Extensions = std::initializer_list<std::pair<int, std::string>>;

constexpr long kDaySeconds = 24 * 60 * 60;

void Check(bool succeeded) {
    if (!succeeded) throw std::runtime_error("cannot make the sandbox's certificates");
}

Key MakeKey() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    Check(key != nullptr);
    return key;
}

/// Without an `issuer` the certificate is its own.
Certificate Issue(const char* name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, Extensions extensions) {
    Certificate certificate(X509_new(), X509_free);
    X509* made = certificate.get();
    Check(made != nullptr);
    X509_set_version(made, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(made), issuer ? 2 : 1);
    X509_gmtime_adj(X509_getm_notBefore(made), -kDaySeconds);
    X509_gmtime_adj(X509_getm_notAfter(made), 90 * kDaySeconds);
    X509_set_pubkey(made, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509_set_issuer_name(made, X509_get_subject_name(issuer ? issuer : made));
    for (const auto& [id, value] : extensions) {
        const std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)> extension(
            X509V3_EXT_conf_nid(nullptr, nullptr, id, value.c_str()), X509_EXTENSION_free);
        Check(extension && X509_add_ext(made, extension.get(), -1) == 1);
    }
    Check(X509_sign(made, issuerKey, EVP_sha256()) > 0);
    return certificate;
}

std::string ToPem(X509* certificate) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
    Check(memory && PEM_write_bio_X509(memory.get(), certificate) == 1);
    char* text = nullptr;
    const long length = BIO_get_mem_data(memory.get(), &text);
    return {text, static_cast<std::size_t>(length)};
}

}  // namespace

ServerIdentity MakeServerIdentity(const std::vector<std::string>& names) {
    // With a name of its own, a client that trusts an earlier run's CA reports an unknown issuer, not a forgery.
    const std::string caName = fmt::format("Kiln sandbox CA {:08x}", std::random_device()());
    const Key caKey = MakeKey();
    const Certificate ca =
        Issue(caName.c_str(), caKey.get(), nullptr, caKey.get(),
              {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, "critical,keyCertSign"}});
    const Key key = MakeKey();
    const Certificate server =
        Issue("Kiln sandbox", key.get(), ca.get(), caKey.get(),
              {{NID_ext_key_usage, "serverAuth"}, {NID_subject_alt_name, fmt::to_string(fmt::join(names, ","))}});

    const Kiln::TlsContext tls(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    Check(tls && SSL_CTX_use_certificate(tls.get(), server.get()) == 1 &&
          SSL_CTX_use_PrivateKey(tls.get(), key.get()) == 1);
    return {tls, ToPem(ca.get())};
}

}  // namespace KilnSandbox
