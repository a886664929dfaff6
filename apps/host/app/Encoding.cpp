/*
 * Converts JSON and raw bytes to the text forms used in requests and replies, with OpenSSL doing
 * the Base64 and MD5 work.
 */
#include "host/app/Encoding.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace KilnHost {
namespace {

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* WritableBytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

}  // namespace

std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ToBase64Url(std::string_view bytes) {
    // Four characters for each three bytes begun, and one for the NUL that `EVP_EncodeBlock` adds:
    // 4 bytes need 9. It returns 8, so the resize drops the NUL, and 6 remain without padding.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(WritableBytes(text), Bytes(bytes), static_cast<int>(bytes.size())));
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    std::erase(text, '=');
    return text;
}

std::string FromBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    const int length = EVP_DecodeBlock(WritableBytes(bytes), Bytes(text), static_cast<int>(text.size()));
    // `EVP_DecodeBlock` counts padding as zero bytes: "QQ==" gives 3, less 2 is 1 byte. Its -1 for
    // bad text is below any padding, so it throws.
    const int padding = int{text.ends_with("=")} + int{text.ends_with("==")};
    if (length < padding) throw std::invalid_argument("the text is not Base64");
    bytes.resize(length - padding);
    return bytes;
}

std::string Md5Hex(std::string_view bytes) {
    std::array<unsigned char, 16> digest{};
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace KilnHost
