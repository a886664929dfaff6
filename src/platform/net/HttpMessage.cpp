#include "platform/net/HttpMessage.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/Strings.h"
#include "platform/net/Url.h"

namespace Kiln {
namespace {

bool IsTokenCharacter(char c) {
    return c > ' ' && c < '\x7f' && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

std::string BoundaryAbsentFrom(const HttpFields& fields) {
    for (int attempt = 0;; ++attempt) {
        std::string boundary = fmt::format("kiln-form-boundary-{:08}", attempt);
        const auto holdsIt = [&](const auto& field) { return field.second.find(boundary) != std::string::npos; };
        if (std::ranges::none_of(fields, holdsIt)) return boundary;
    }
}

std::string EscapeFieldName(std::string_view name) {
    std::string escaped;
    for (const char c : name) {
        const bool endsName = c == '"' || c == '\r' || c == '\n';
        escaped += endsName ? EncodeUrlComponent({&c, 1}) : std::string(1, c);
    }
    return escaped;
}

}  // namespace

void HttpRequest::SetHeader(std::string name, std::string value) {
    std::erase_if(headers, [&](const auto& header) { return Strings::EqualsIgnoringCase(header.first, name); });
    headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetJsonBody(std::string json) {
    body = std::move(json);
    SetHeader("Content-Type", "application/json");
}

void HttpRequest::SetFormBody(const HttpFields& fields) {
    body.clear();
    for (const auto& [name, value] : fields) {
        body += fmt::format("{}{}={}", body.empty() ? "" : "&", EncodeUrlComponent(name), EncodeUrlComponent(value));
    }
    SetHeader("Content-Type", "application/x-www-form-urlencoded");
}

void HttpRequest::SetMultipartBody(const HttpFields& fields) {
    const std::string boundary = BoundaryAbsentFrom(fields);
    body.clear();
    for (const auto& [name, value] : fields) {
        body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"\r\n\r\n{}\r\n", boundary,
                            EscapeFieldName(name), value);
    }
    body += fmt::format("--{}--\r\n", boundary);
    SetHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
}

std::optional<std::string> HttpResult::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (Strings::EqualsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

bool IsValidHeader(std::string_view name, std::string_view value) {
    return !name.empty() && std::ranges::all_of(name, IsTokenCharacter) &&
           value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace Kiln
