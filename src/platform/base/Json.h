#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/FunctionRef.h"
#include "platform/base/IndexedMap.h"

namespace Kiln {

/// The dynamic object model. Include <nlohmann/json.hpp> in a source that holds one by value; it is slow to compile,
/// so prefer records (JsonRecord.h) and the accessors below. Objects keep their members in the order of insertion
/// and find them through a hash index (`IndexedMap`), so that parsing is linear in the text.
using Json = nlohmann::basic_json<IndexedMap>;

/// Its message never quotes the text, which may hold a credential.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Skips a byte-order mark, replaces invalid UTF-8, and refuses nesting deeper than 64. Throws `JsonError`.
Json ParseJson(std::string_view text);
std::optional<Json> TryParseJson(std::string_view text);

/// Parses as `ParseJson` does and lends the result, for a caller that has only the forward declaration.
void WithJson(std::string_view text, FunctionRef<void(const Json&)> use);

std::string DumpJson(const Json& value, bool indented = false);

/// Cuts every text within `value` that is longer than `most` bytes to its start and its length (`Strings::Excerpt`).
/// A text that such a cut made already is left as it is.
void CutLongTexts(Json& value, std::size_t most);

/// Checked accessors for outside data. A number reads as text and the reverse; any other mismatch throws `JsonError`.
namespace JsonRead {

bool IsNull(const Json& value);
bool Bool(const Json& value);
std::int64_t Integer(const Json& value, std::int64_t least = INT64_MIN, std::int64_t most = INT64_MAX);
std::uint64_t Unsigned(const Json& value);
double Number(const Json& value);
std::string Text(const Json& value);

/// The member of that key, else of that key in another letter case. Null when missing, or when `object` is none.
const Json* Member(const Json& object, std::string_view key);

void RequireObject(const Json& value);
void ForEachElement(const Json& array, FunctionRef<void(const Json&)> visit);
void ForEachMember(const Json& object, FunctionRef<void(const std::string&, const Json&)> visit);

}  // namespace JsonRead

/// Builds JSON text: floats in shortest form, invalid UTF-8 replaced; when indented, by two blanks with "\n".
class JsonWriter {
public:
    explicit JsonWriter(bool indented = false) : indented(indented) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& Null();
    JsonWriter& Bool(bool value);
    JsonWriter& Integer(std::int64_t value);
    JsonWriter& Unsigned(std::uint64_t value);
    JsonWriter& Number(float value);  ///< A whole value keeps its ".0".
    JsonWriter& Number(double value);
    JsonWriter& Text(std::string_view value);
    JsonWriter& Value(const Json& value);

    /// A value that is JSON text already.
    JsonWriter& Raw(std::string_view json);

    std::string Take() { return std::move(text); }

private:
    void BeginValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);

    std::string text;
    bool indented;
    int depth = 0;
    bool first = true;
    bool afterKey = false;
};

}  // namespace Kiln
