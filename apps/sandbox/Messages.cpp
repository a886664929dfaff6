/*
 * Finds headers and parameters in a request and turns parameter text into numbers. The lookups
 * scan the pairs in order, so the first of several equal keys wins. `Text` and `Integer` build on
 * `Find` and report trouble by throwing `ApiError`, which `Server::Handle` answers with an
 * envelope.
 */
#include "sandbox/Messages.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace KilnSandbox {

std::optional<std::string> Request::Header(std::string_view name) const {
    const auto sameLetter = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
    for (const auto& [key, value] : headers) {
        if (std::ranges::equal(key, name, sameLetter)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> Request::Find(std::string_view parameter) const {
    for (const auto& [key, value] : parameters) {
        if (key == parameter) return value;
    }
    return std::nullopt;
}

std::string Request::Text(std::string_view parameter) const {
    if (auto value = Find(parameter)) return *value;
    throw ApiError(kBadParameter, "missing parameter " + std::string(parameter));
}

std::int64_t Request::Integer(std::string_view parameter) const {
    const std::string text = Text(parameter);
    const char* end = text.data() + text.size();
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The error code catches empty text and overflow, the end check trailing characters: "12x"
    // stops at the x and throws.
    if (error != std::errc() || stop != end) throw ApiError(kBadParameter, std::string(parameter) + " is no integer");
    return value;
}

std::int64_t Request::Integer(std::string_view parameter, std::int64_t fallback) const {
    // Only a missing or empty value gives the fallback; "abc" still throws.
    return Find(parameter).value_or("").empty() ? fallback : Integer(parameter);
}

}  // namespace KilnSandbox
