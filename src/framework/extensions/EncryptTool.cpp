/*
 * Converts bytes held in strings to and from Base64, AES and RC4 forms, and makes MD5 digests. The
 * AES path enciphers, may put the key in front, and encodes the whole as Base64; deciphering
 * undoes this in reverse, so both sides must agree on the key's length. RC4 uses one routine for
 * both directions, with hexadecimal around it for text. The AES functions log a failure and return
 * an empty result, whereas Base64 decoding called directly and the digests throw. No state is kept
 * between calls.
 */
#include "framework/extensions/EncryptTool.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "framework/extensions/DebugManager.h"
#include "platform/base/Random.h"

namespace KavriFramework::EncryptTool {
namespace {

constexpr std::string_view kKeyAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Upper case only: `HexToByte` rejects "4b", and `ByteToHex` raises its digits to match.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

const std::uint8_t* Raw(std::string_view bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

std::uint8_t* Writable(std::string& bytes) {
    return reinterpret_cast<std::uint8_t*>(bytes.data());
}

std::array<std::uint8_t, 16> Md5(std::string_view bytes) {
    std::array<std::uint8_t, 16> digest{};
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr))
        throw std::runtime_error("MD5 is not available");
    return digest;
}

std::string ToAsciiPerUtf16Unit(std::string_view text) {
    std::string ascii;
    for (const char16_t unit : Utf::ToUtf16(text)) ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
    return ascii;
}

const EVP_CIPHER* AesForKey(std::string_view key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: throw std::invalid_argument("the key has a size that AES does not take");
    }
}

// The values are the direction flag that `EVP_CipherInit_ex` takes, so they must not be
// renumbered.
enum class Direction { Decipher = 0, Encipher = 1 };

std::string Aes(Direction direction, std::string_view key, std::string_view input) {
    // The smart pointer frees the context on each way out, including when `AesForKey` throws in
    // the condition below.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so the output can outgrow the input by a whole block.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int body = 0;
    int tail = 0;
    // The order matters, and short-circuiting stops at the first step that fails. The last step
    // writes behind the bytes already produced and, when deciphering, checks the padding, so this
    // is where a wrong key usually shows. ECB takes no initialisation vector, hence the null.
    if (!context ||
        !EVP_CipherInit_ex(context.get(), AesForKey(key), nullptr, Raw(key), nullptr, static_cast<int>(direction)) ||
        !EVP_CipherUpdate(context.get(), Writable(output), &body, Raw(input), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), Writable(output) + body, &tail))
        throw std::runtime_error("the data is not whole, well-padded cipher blocks");
    // Enciphering 20 bytes gives 16 from the update and 16 from the final step, so 32 remain of
    // the larger buffer.
    output.resize(static_cast<size_t>(body + tail));
    return output;
}

std::string RandomString(size_t length) {
    // Bytes beyond the last whole multiple of the alphabet would favour its first characters.
    constexpr unsigned kUnbiasedLimit = 256 - 256 % kKeyAlphabet.size();
    std::string text;
    while (text.size() < length) {
        const auto byte = static_cast<std::uint8_t>(Random::SecureBytes(1)[0]);
        // The alphabet has 62 characters, so the limit is 248 and the bytes 248 to 255 are drawn
        // again. A byte of 100 gives index 38, which is "C".
        if (byte < kUnbiasedLimit) text += kKeyAlphabet[byte % kKeyAlphabet.size()];
    }
    return text;
}

std::string ByteToHex(std::string_view bytes) {
    return Strings::ToUpper(Strings::ToHex(bytes));
}

std::string HexToByte(std::string_view hex) {
    // Checking the whole text first means that the lookups below always find their digit. "4B"
    // then gives 4 * 16 + 11 = 75.
    if (hex.size() % 2 != 0 || hex.find_first_not_of(kHexDigits) != std::string_view::npos) return {};
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(kHexDigits.find(hex[i]) * 16 + kHexDigits.find(hex[i + 1])));
    return bytes;
}

// Shuffles the values 0 to 255 under the key; since it only swaps, each value stays present
// exactly once. `pass` must not be empty, because the key index is taken modulo its size.
std::array<std::uint8_t, 256> GetRC4Key(std::string_view pass) {
    std::array<std::uint8_t, 256> state{};
    std::iota(state.begin(), state.end(), std::uint8_t{0});
    for (size_t i = 0, j = 0; i < state.size(); ++i) {
        // The key is read as unsigned bytes; as signed characters, those above 127 would be
        // subtracted and give another state.
        j = (j + state[i] + Raw(pass)[i % pass.size()]) % state.size();
        std::swap(state[i], state[j]);
    }
    return state;
}

}  // namespace

std::string GetUtf8String(std::string_view byteArray) {
    return Utf::Sanitize(byteArray);
}

std::string GetBase64Encode(std::string_view bytes, bool isUrlSafe) {
    if (bytes.empty()) return {};
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    // `EVP_EncodeBlock` also writes a closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(Writable(text), Raw(bytes), static_cast<int>(bytes.size()));
    if (isUrlSafe) {
        std::erase(text, '=');
        std::ranges::replace(text, '+', '-');
        std::ranges::replace(text, '/', '_');
    }
    return text;
}

std::string GetBase64Decode(std::string_view str) {
    return GetUtf8String(GetBase64DecodeByteArray(str));
}

std::string GetBase64DecodeByteArray(std::string_view str) {
    std::string text(str);
    // White space must go first, because the padding is worked out from the length.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (text.empty()) return {};
    std::ranges::replace(text, '-', '+');
    std::ranges::replace(text, '_', '/');
    // Restores padding that was left off: 6 characters get two "=", and 8 get none.
    text.append((4 - text.size() % 4) % 4, '=');

    // Without padding the search finds nothing and returns the largest size, which `min` brings
    // down to the text's length.
    const size_t digits = std::min(text.find_first_not_of(kBase64Alphabet), text.size());
    const size_t padding = text.size() - digits;
    std::string bytes(text.size() / 4 * 3, '\0');
    // A length of 4n + 1 would need three "=", which no Base64 text has, so it is rejected here.
    if (padding > 2 || text.find_first_not_of('=', digits) != std::string::npos ||
        EVP_DecodeBlock(Writable(bytes), Raw(text), static_cast<int>(text.size())) < 0)
        throw std::invalid_argument("the text is not Base64");
    // The decoder counts padding as zero bytes. "QUI=" decodes to three bytes, and cutting one
    // leaves "AB".
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string GetMd5(std::string_view str) {
    if (str.empty()) return {};
    const auto digest = Md5(ToAsciiPerUtf16Unit(str));
    // The bytes 0A F0 are written as "af0" here and as "0af0" in `GetMd5Encrypt`, so this digest
    // can be shorter than 32 digits.
    return fmt::format("{:x}", fmt::join(digest, ""));
}

std::string GetMd5Encrypt(std::string_view byteArray) {
    if (byteArray.empty()) return {};
    const auto digest = Md5(byteArray);
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string GetAesEncrypt(std::string_view toEncrypt, std::string_view key, bool isAddKeyInEncryptFirst) {
    if (toEncrypt.empty() || key.empty()) return {};
    try {
        std::string bytes = Aes(Direction::Encipher, key, toEncrypt);
        // The key goes in as raw bytes before the encoding, so that `GetAesDecryptBySelf` can cut
        // it off by count after decoding.
        if (isAddKeyInEncryptFirst) bytes.insert(0, key);
        return GetBase64Encode(bytes);
    } catch (...) {
        DebugManager::LogFailure(fmt::format("EncryptAES() isAddKeyInEncryptFirst:{} error:", isAddKeyInEncryptFirst));
        return {};
    }
}

std::string GetAesDecryptBySelf(std::string_view toDecrypt, int keyCount) {
    if (toDecrypt.empty()) return {};
    try {
        const std::string bytes = GetBase64DecodeByteArray(toDecrypt);
        // A negative count turns into a huge size and fails the next check.
        const auto keySize = static_cast<size_t>(keyCount);
        if (keySize > bytes.size()) throw std::invalid_argument("the data is shorter than its key");
        // For the text "hi" under a 16-byte key, the decoded data is 16 bytes of key and one
        // cipher block of 16.
        return GetUtf8String(Aes(Direction::Decipher, bytes.substr(0, keySize), bytes.substr(keySize)));
    } catch (...) {
        DebugManager::LogFailure(fmt::format("DecryptAESBySelf() keyCount:{} error:", keyCount));
        return {};
    }
}

std::string GetAesEncryptAuto(std::string_view toEncrypt) {
    // The key is drawn anew for each call, so the same text gives a different result each time.
    return GetAesEncrypt(toEncrypt, RandomString(AES_KEY_LENGTH), true);
}

std::string GetAesDecryptAuto(std::string_view toDecrypt) {
    return GetAesDecryptBySelf(toDecrypt, AES_KEY_LENGTH);
}

std::string GetRC4Encrypt(std::string_view str, std::string_view key) {
    if (str.empty() || key.empty()) return std::string(str);
    return ByteToHex(GetRC4EncryptBytes(str, key));
}

std::string GetRC4Decrypt(std::string_view str, std::string_view key) {
    if (str.empty() || key.empty()) return std::string(str);
    // RC4 has no check of its own: a wrong key gives no error but other bytes, in which invalid
    // UTF-8 is replaced.
    return GetUtf8String(GetRC4EncryptBytes(HexToByte(str), key));
}

// Combines the data with a key stream by exclusive or, so a second run with the same `pass`
// restores it. The stream starts afresh in each call, so data enciphered in one call must be
// deciphered from its beginning.
std::string GetRC4EncryptBytes(std::string_view data, std::string_view pass) {
    if (pass.empty()) return {};
    auto state = GetRC4Key(pass);
    std::string output(data);
    // Eight-bit indexes wrap from 255 to 0 by themselves, which is the modulo 256 that RC4 needs;
    // a wider type would run past the table.
    std::uint8_t i = 0;
    std::uint8_t j = 0;
    for (char& byte : output) {
        j += state[++i];
        std::swap(state[i], state[j]);
        byte ^= static_cast<char>(state[static_cast<std::uint8_t>(state[i] + state[j])]);
    }
    return output;
}

}  // namespace KavriFramework::EncryptTool
