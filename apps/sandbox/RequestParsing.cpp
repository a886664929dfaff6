/*
 * Turns a request's target and body into one list of decoded pairs, and reads and writes JSON
 * without throwing on a client's bad text. `ParseTarget` drives it: the query's pairs come first,
 * then those of the body, read by the reader that the content type selects. The readers cut string
 * views piece by piece with `TakeUntil`, which moves its argument past what it returns.
 */
#include "sandbox/RequestParsing.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace KilnSandbox {
namespace {

constexpr int kDeepestJson = 64;

/// Takes the text before `separator` off the front of `text`, with the separator; all of it when there is none.
std::string_view TakeUntil(std::string_view& text, std::string_view separator) {
    const std::size_t end = text.find(separator);
    const std::string_view front = text.substr(0, end);
    // Without a separator the rest becomes empty, which is what ends the loops of the callers.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + separator.size());
    return front;
}

std::string PercentDecode(std::string_view text, bool plusIsBlank) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        // Both digits must exist and be hexadecimal, or the percent sign stays as it is: "%41"
        // becomes "A", while "%4" and "%zz" are kept.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += plusIsBlank && text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

void AddEncodedPairs(Pairs& pairs, std::string_view text, bool plusIsBlank) {
    while (!text.empty()) {
        std::string_view pair = TakeUntil(text, "&");
        if (pair.empty()) continue;
        // `pair` now holds the value. "a=b=c" gives the key "a" and the value "b=c"; "a" alone
        // gives an empty value.
        const std::string_view key = TakeUntil(pair, "=");
        pairs.emplace_back(PercentDecode(key, plusIsBlank), PercentDecode(pair, plusIsBlank));
    }
}

void AddMultipartFields(Pairs& pairs, std::string_view body, std::string_view contentType) {
    TakeUntil(contentType, "boundary=");
    const std::string boundary = "--" + std::string(contentType);
    TakeUntil(body, boundary);
    // A line end after a boundary means that another part follows; the closing boundary is
    // followed by two dashes and ends the loop.
    while (body.starts_with("\r\n")) {
        std::string_view part = TakeUntil(body, "\r\n" + boundary);
        std::string_view head = TakeUntil(part, "\r\n\r\n");
        // The blank before `name` keeps `filename="` from matching.
        TakeUntil(head, " name=\"");
        pairs.emplace_back(TakeUntil(head, "\""), part);
    }
}

void AddJsonMembers(Pairs& pairs, std::string_view body) {
    const Json object = ParseJson(body);
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
        // Null members count as missing. Texts go in without quotes, other values as JSON: 5
        // becomes "5".
        if (!value.is_null()) pairs.emplace_back(key, value.is_string() ? value.get<std::string>() : WriteJson(value));
    }
}

}  // namespace

// The headers and the body must be in place before this call. `target` must not view
// `request.path`, which is replaced while `target` is still being read.
void ParseTarget(Request& request, std::string_view target) {
    request.path = PercentDecode(TakeUntil(target, "?"), false);
    request.query = target;
    request.parameters = ParseQuery(target);

    const std::string type = request.Header("Content-Type").value_or("");
    if (type.starts_with("application/x-www-form-urlencoded")) {
        AddEncodedPairs(request.parameters, request.body, true);
    } else if (type.starts_with("multipart/form-data")) {
        AddMultipartFields(request.parameters, request.body, type);
    } else if (HasJsonBody(request)) {
        AddJsonMembers(request.parameters, request.body);
    }
}

bool HasJsonBody(const Request& request) {
    return request.Header("Content-Type").value_or("").starts_with("application/json");
}

Pairs ParseQuery(std::string_view query) {
    // Clients sign and send their queries unescaped, so a plus sign there is a plus sign.
    Pairs pairs;
    AddEncodedPairs(pairs, query, false);
    return pairs;
}

Json ParseJson(std::string_view text) {
    bool isTooDeep = false;
    const auto watchDepth = [&isTooDeep](int depth, Json::parse_event_t, Json&) {
        isTooDeep = isTooDeep || depth > kDeepestJson;
        return !isTooDeep;
    };
    Json value = Json::parse(text, watchDepth, false);
    // The callback only discards values, which could leave a document with parts missing, so one
    // that went too deep is discarded whole.
    return isTooDeep ? Json(Json::value_t::discarded) : std::move(value);
}

std::string WriteJson(const Json& value) {
    // Bytes that are no valid UTF-8 are written as the replacement character, where the default
    // handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace KilnSandbox
