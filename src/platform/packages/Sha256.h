/*
 * Computes SHA-256 digests in one call or piece by piece, with `Finish` as the last call.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

// Spares users the OpenSSL header.
struct evp_md_ctx_st;

namespace Kiln {

/// Digests are 64 lower-case hexadecimal digits.
class Sha256 {
public:
    static constexpr std::size_t kDigits = 64;
    static std::string Of(std::string_view bytes);

    Sha256();
    void Add(std::string_view bytes);
    std::string Finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context;
};

}  // namespace Kiln
