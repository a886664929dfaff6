/*
 * Takes URLs apart with libcurl's parser and percent-encodes and decodes text. Illegal bytes are
 * encoded before parsing, so an address with a space or raw UTF-8 can still be parsed. Both
 * encoders share `Encode` and differ in the test for what may stay, and the same reader of escapes
 * serves encoding and decoding.
 */
#include "platform/net/Url.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/base/Strings.h"

namespace Kiln {
namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~").find(c) != std::string_view::npos;
}

bool IsDelimiter(char c) {
    return std::string_view(":/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

/// The byte that an escape at the front of `text` stands for.
std::optional<char> LeadingEscape(std::string_view text) {
    if (text.size() < 3 || text[0] != '%') return std::nullopt;
    unsigned char byte = 0;
    const char* end = text.data() + 3;
    // `from_chars` stops at the first character that is no hex digit, so both must be read: "%41"
    // gives "A", while "%4G" stops one short and is no escape.
    if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end) return std::nullopt;
    return static_cast<char>(byte);
}

// `keepsFront` sees the whole rest of the text and not one byte, so it can tell a percent sign
// that begins an escape from a stray one.
template <class Keeps>
std::string Encode(std::string_view text, Keeps keepsFront) {
    std::string encoded;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (keepsFront(text)) {
            encoded += text.front();
        } else {
            // Without the cast, a byte above 0x7F could be a negative `char` and be printed with a
            // minus sign.
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(text.front()));
        }
    }
    return encoded;
}

// libcurl allocates the text, and `owner` frees it once the returned string has been made. A piece
// that the URL lacks leaves the pointer null and gives "".
std::string PieceOf(CURLU* url, CURLUPart piece) {
    char* text = nullptr;
    curl_url_get(url, piece, &text, 0);
    const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
    return text ? text : "";
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    const std::string encoded = EncodeIllegalUrlBytes(text);
    // The flag admits schemes that libcurl does not itself transfer, such as "tcp".
    if (curl_url_set(parsed.get(), CURLUPART_URL, encoded.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;

    Url url{.scheme = PieceOf(parsed.get(), CURLUPART_SCHEME),
            .host = PieceOf(parsed.get(), CURLUPART_HOST),
            .path = PieceOf(parsed.get(), CURLUPART_PATH),
            .query = PieceOf(parsed.get(), CURLUPART_QUERY)};
    if (url.host.starts_with('[')) url.host = url.host.substr(1, url.host.size() - 2);
    if (const std::string port = PieceOf(parsed.get(), CURLUPART_PORT); !port.empty()) url.port = std::stoi(port);
    return url;
}

bool Origin::operator==(const Origin& other) const {
    return scheme == other.scheme && Strings::EqualsIgnoringCase(host, other.host) && port == other.port;
}

Origin Url::GetOrigin() const {
    const int defaultPort = scheme == "https" || scheme == "wss" ? 443 : scheme == "http" || scheme == "ws" ? 80 : 0;
    return {.scheme = scheme, .host = host, .port = port.value_or(defaultPort)};
}

std::string Url::Authority() const {
    // A colon marks an IPv6 literal, whose brackets `Parse` took off: "::1" with port 80 becomes
    // "[::1]:80".
    const std::string name = host.find(':') == std::string::npos ? host : "[" + host + "]";
    return port ? fmt::format("{}:{}", name, *port) : name;
}

std::string EncodeIllegalUrlBytes(std::string_view url) {
    // An existing escape stays, so encoding twice changes nothing more: "a b%20%" becomes
    // "a%20b%20%25", and that stays as it is.
    return Encode(url, [](std::string_view rest) {
        return IsUnreserved(rest.front()) || IsDelimiter(rest.front()) || LeadingEscape(rest).has_value();
    });
}

std::string EncodeUrlComponent(std::string_view text) {
    return Encode(text, [](std::string_view rest) { return IsUnreserved(rest.front()); });
}

// Malformed escapes and plus signs are copied unchanged: "a%20b+%4" becomes "a b+%4".
std::string DecodeUrlComponent(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        const std::optional<char> escaped = LeadingEscape(text);
        decoded += escaped.value_or(text.front());
        text.remove_prefix(escaped ? 3 : 1);
    }
    return decoded;
}

bool IsFetchedScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

bool IsDowngrade(const Url& from, const Url& to) {
    return from.scheme == "https" && to.scheme == "http";
}

std::string LoggedAddress(std::string_view url) {
    const std::optional<Url> parsed = Url::Parse(url);
    if (!parsed) return fmt::format("…({} bytes)", url.size());
    constexpr std::string_view kSocketSchemes[] = {"ws", "wss", "tcp"};
    if (IsFetchedScheme(parsed->scheme) ||
        std::ranges::find(kSocketSchemes, parsed->scheme) != std::end(kSocketSchemes))
        return Strings::Excerpt(url);
    return Strings::Excerpt(parsed->scheme) + ":…";
}

}  // namespace Kiln
