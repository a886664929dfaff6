/*
 * Signs request parameters and user tokens, and checks both, with secrets kept in the database.
 * Neither check takes a signature apart: IsSigned and UserOf work out the text that should have
 * come and compare it whole. UserOf first reads the id that a token claims, since the expected
 * token can only be made for a known user. No token is stored; each follows from the id and
 * tokenKey.
 */
#include "sandbox/Credentials.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "sandbox/Database.h"

namespace KilnSandbox {
namespace {

constexpr std::size_t kSecretBytes = 16;
using Digest = std::array<unsigned char, EVP_MAX_MD_SIZE>;

const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Only the first 16 bytes count, as 32 hex digits: all of an MD5 digest, but half of a SHA-256
// one.
std::string SecretText(const Digest& bytes) {
    return fmt::format("{:02x}", fmt::join(std::span(bytes).first(kSecretBytes), ""));
}

// CRYPTO_memcmp takes equally long wherever the texts differ, but needs equal lengths, hence the
// test before it.
bool IsSameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string StoredSecret(Database& database, const std::string& name) {
    Digest random{};
    if (RAND_bytes(random.data(), kSecretBytes) != 1) throw std::runtime_error("no secure random source");
    database.Script("CREATE TABLE IF NOT EXISTS secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // Leaves a secret that is already there alone, so the new random value is dropped and the row
    // read back below is the one in force.
    database.Run("INSERT OR IGNORE INTO secrets VALUES (?, ?)", name, SecretText(random));
    return database.Row("SELECT value FROM secrets WHERE name = ?", name).value().at("value");
}

std::string ToUrlAlphabet(std::string text) {
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    // For a text of nothing but padding, or an empty one, the search gives npos, and npos + 1
    // wraps to 0, which erases from the front.
    text.erase(text.find_last_not_of('=') + 1);
    return text;
}

/// The number at the front of the decoded token. Nothing else is decoded: the whole token is compared afterwards.
UserId ClaimedUser(std::string_view token) {
    // A multiple of four, as Base64 needs, that decodes to 21 bytes: room for 20 digits and the
    // comma. A token from TokenFor is longer, with its 32 hex digits.
    constexpr int kFrontLength = 28;
    std::array<char, kFrontLength> front{};
    if (token.size() < kFrontLength) return 0;
    if (EVP_DecodeBlock(reinterpret_cast<unsigned char*>(front.data()), BytesOf(token), kFrontLength) < 0) return 0;
    UserId user = 0;
    std::from_chars(front.data(), front.data() + front.size(), user);
    return user;
}

}  // namespace

std::string SignatureOf(const Pairs& parameters, std::string_view time, std::string_view key) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : parameters) pairs.push_back(fmt::format("{}={}", name, value));
    // Makes the order of the parameters irrelevant. Whole pairs are sorted, not names: "a1=2"
    // comes before "a=1", because '1' sorts before '='.
    std::ranges::sort(pairs);
    const std::string text = fmt::format("{}|{}|{}", fmt::join(pairs, "&"), time, key);
    Digest digest{};
    EVP_Digest(text.data(), text.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return SecretText(digest);
}

Credentials::Credentials(Database& database)
    : testKey(StoredSecret(database, "testKey")),
      releaseKey(StoredSecret(database, "releaseKey")),
      tokenKey(StoredSecret(database, "tokenKey")) {}

std::string Credentials::PlainToken(UserId user) const {
    const std::string id = std::to_string(user);
    Digest digest{};
    HMAC(EVP_sha256(), tokenKey.data(), static_cast<int>(tokenKey.size()), BytesOf(id), id.size(), digest.data(),
         nullptr);
    return id + "," + SecretText(digest);
}

std::string Credentials::TokenFor(UserId user) const {
    return ToBase64Url(PlainToken(user));
}

std::string ToBase64Url(const std::string& plain) {
    // Base64 takes four characters for every three bytes begun, and EVP_EncodeBlock adds a zero
    // byte, which the resize cuts off again. One byte needs 5 of the 6 characters here.
    std::string encoded(plain.size() * 2 + 4, '\0');
    encoded.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), BytesOf(plain),
                                   static_cast<int>(plain.size())));
    return ToUrlAlphabet(std::move(encoded));
}

std::optional<UserId> Credentials::UserOf(std::string_view token) const {
    const UserId user = ClaimedUser(token);
    if (!IsSameSecret(ToUrlAlphabet(std::string(token)), TokenFor(user))) return std::nullopt;
    return user;
}

bool Credentials::IsSigned(const Pairs& parameters) const {
    Pairs covered;
    std::string signature;
    std::string time;
    for (const auto& [name, value] : parameters) {
        if (name == "_sign") {
            signature = value;
        } else if (name == "_time") {
            time = value;
        } else {
            covered.emplace_back(name, value);
        }
    }
    const auto fits = [&](const std::string& key) { return IsSameSecret(signature, SignatureOf(covered, time, key)); };
    return !time.empty() && (fits(testKey) || fits(releaseKey));
}

}  // namespace KilnSandbox
