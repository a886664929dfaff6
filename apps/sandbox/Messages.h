#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Json.h"

namespace KilnSandbox {

/// The module's object model: objects keep their order and parse in time linear in the text, as the hostile replies of
/// many keys need.
using Json = Kiln::Json;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using UserId = std::int64_t;

/// Error numbers that the sandbox itself puts into an envelope. Services choose their own from 2000 up.
enum ErrorNumber : int { kBadParameter = 1001, kBadToken = 1002, kBadSignature = 1003, kNotEnoughGold = 1004 };

/// Thrown by a handler to answer with status 200 and an envelope of this error number and text.
struct ApiError : std::runtime_error {
    ApiError(int errorNumber, const std::string& text) : std::runtime_error(text), number(errorNumber) {}

    int number;
};

struct Request {
    std::string method;
    std::string path;   ///< Percent-decoded, without the query.
    std::string query;  ///< As it arrived, without the question mark.
    Pairs headers;
    std::string body;
    /// The query's pairs, then a form's fields or a JSON object's members (those that are no text as JSON text).
    Pairs parameters;
    /// Whom the token names. Set for routes that demand one.
    UserId user = 0;

    /// Matches the name in any letter case.
    std::optional<std::string> Header(std::string_view name) const;
    std::optional<std::string> Find(std::string_view parameter) const;

    /// These throw `ApiError` with `kBadParameter` when the parameter is missing or of another form.
    std::string Text(std::string_view parameter) const;
    std::int64_t Integer(std::string_view parameter) const;
    /// Gives `fallback` for a missing or empty parameter.
    std::int64_t Integer(std::string_view parameter, std::int64_t fallback) const;
};

/// A body made piece by piece as it is sent, so that none of it is held at once.
struct MadeBody {
    /// Without one, the body is sent in chunks and never ends.
    std::optional<std::uint64_t> length;
    /// Writes the bytes that begin at `offset`.
    std::function<void(std::uint64_t offset, std::span<char> out)> fill;
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    Pairs headers;
    /// When set, this file is streamed in place of `body`.
    std::filesystem::path file;
    /// When set, this is sent in place of `body`.
    std::optional<MadeBody> made;
    /// When not empty, the body is sent in chunks, and these trailer lines, each with its line end, follow the last.
    std::string trailers;
};

}  // namespace KilnSandbox
