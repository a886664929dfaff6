/*
 * Wraps OpenSSL's digest calls: the constructor starts a context, `Add` may feed it repeatedly,
 * and `Finish` closes it and returns the text.
 */
#include "platform/packages/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "platform/base/Strings.h"

namespace Kiln {

std::string Sha256::Of(std::string_view bytes) {
    Sha256 digest;
    digest.Add(bytes);
    return digest.Finish();
}

Sha256::Sha256() : context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!context || !EVP_DigestInit(context.get(), EVP_sha256())) throw std::runtime_error("SHA-256 is not available");
}

void Sha256::Add(std::string_view bytes) {
    EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
}

std::string Sha256::Finish() {
    // 32 raw bytes, which become two digits each.
    std::string digest(kDigits / 2, '\0');
    EVP_DigestFinal(context.get(), reinterpret_cast<unsigned char*>(digest.data()), nullptr);
    return Strings::ToHex(digest);
}

}  // namespace Kiln
