/*
 * Parses JSON text into `Json` values, reads them leniently and writes them back as text. Incoming
 * text has its nesting checked and its UTF-8 repaired before nlohmann's parser sees it, and the
 * parser's exceptions leave as `JsonError`. The accessors convert between kinds where they can and
 * otherwise end in `ThrowMismatch`. On the way out every value passes through `BeginValue`, which
 * settles commas and line breaks from `first`, `afterKey` and `depth`; nothing checks the order of
 * calls, so callers must open, key and close as JSON's grammar asks.
 */
#include "platform/base/Json.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Strings.h"

namespace Kiln {
namespace {

constexpr int kDeepestNesting = 64;

/// Checked before parsing, since copying or writing a deep value would recurse.
void CheckNesting(std::string_view text) {
    int depth = 0;
    bool inText = false;
    for (const char *next = text.data(), *end = next + text.size(); next < end; ++next) {
        if (*next == '"') {
            inText = !inText;
        } else if (inText) {
            // Steps over the escaped character, so that `\"` does not end the text and brackets
            // after it are not miscounted.
            if (*next == '\\') ++next;
        } else if (*next == '{' || *next == '[') {
            if (++depth > kDeepestNesting) throw JsonError("JSON is nested too deeply");
        } else if (*next == '}' || *next == ']') {
            // This may fall below zero, but only at a closing bracket without an opening one,
            // where the parser gives up anyway.
            --depth;
        }
    }
}

[[noreturn]] void ThrowMismatch(std::string_view wanted, const Json& value) {
    // Names only the kind of value, such as "string", so that its content stays out of the
    // message.
    throw JsonError(fmt::format("JSON holds {} where {} is needed", value.type_name(), wanted));
}

template <class Float>
std::string FloatText(Float value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) return "null";
    std::string text = fmt::format("{}", value);
    // Keeps the number a float when it is read back: 100.0 formats as "100" and becomes "100.0",
    // while "1e+20" is left alone.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

void AppendQuoted(std::string& text, std::string_view value) {
    text += '"';
    for (const char letter : Utf::Sanitize(value)) {
        switch (letter) {
            case '"': text += "\\\""; break;
            case '\\': text += "\\\\"; break;
            case '\b': text += "\\b"; break;
            case '\f': text += "\\f"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case '\t': text += "\\t"; break;
            default:
                // The cast matters where `char` is signed: bytes of multi-byte UTF-8 would be
                // negative and pass for control characters.
                if (static_cast<unsigned char>(letter) < 0x20) {
                    text += fmt::format("\\u{:04x}", static_cast<int>(letter));
                } else {
                    text += letter;
                }
        }
    }
    text += '"';
}

}  // namespace

Json ParseJson(std::string_view text) {
    CheckNesting(text);
    try {
        return Json::parse(Utf::Sanitize(text));
    } catch (const Json::parse_error& error) {
        // `parse_error` derives from `exception`, so its handler must stand first. The other one
        // takes numbers such as 1e999, which are well formed but fit no double.
        throw JsonError(fmt::format("invalid JSON at byte {}", error.byte));
    } catch (const Json::exception&) {
        throw JsonError("invalid JSON: a number is out of range");
    }
}

std::optional<Json> TryParseJson(std::string_view text) {
    try {
        return std::optional<Json>(std::in_place, ParseJson(text));
    } catch (const JsonError&) {
        // Only `JsonError` becomes an empty result; a failed allocation, for one, still reaches
        // the caller.
        return std::nullopt;
    }
}

void WithJson(std::string_view text, FunctionRef<void(const Json&)> use) {
    // The parsed value is a temporary that dies when `use` returns, so `use` must not keep a
    // reference into it.
    use(ParseJson(text));
}

std::string DumpJson(const Json& value, bool indented) {
    return JsonWriter(indented).Value(value).Take();
}

void CutLongTexts(Json& value, std::size_t most) {
    if (value.is_structured()) {
        // Visits the elements of an array or the values of an object; keys are never cut.
        for (Json& element : value) CutLongTexts(element, most);
    } else if (const auto* text = value.get_ptr<const std::string*>();
               text && text->size() > most + Strings::kExcerptNoteBytes) {
        value = Strings::Excerpt(*text, most);
    }
}

bool JsonRead::IsNull(const Json& value) {
    return value.is_null();
}

bool JsonRead::Bool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Any number but zero is true, yet a string must spell "true" or "false", in any letter case:
    // "1" throws.
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) {
        const std::string word = Strings::ToLower(Strings::Trim(value.get_ref<const std::string&>()));
        if (word == "true" || word == "false") return word == "true";
    }
    ThrowMismatch("a boolean", value);
}

std::int64_t JsonRead::Integer(const Json& value, std::int64_t least, std::int64_t most) {
    std::optional<std::int64_t> number;
    if (value.is_string()) {
        number = Strings::ParseInt64(value.get_ref<const std::string&>());
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        // The bound comes before the cast, which is undefined for a double outside the target's
        // range. So 3.0 gives 3, while 3.5, 2^63 and infinity leave `number` empty.
        if (real == std::trunc(real) && std::abs(real) < 0x1p63) number = static_cast<std::int64_t>(real);
    } else if (value.is_number_integer() && (!value.is_number_unsigned() || value.get<std::uint64_t>() <= INT64_MAX)) {
        // An unsigned value above INT64_MAX was kept out by the condition, as it would turn
        // negative here.
        number = value.get<std::int64_t>();
    }
    if (!number || *number < least || *number > most) ThrowMismatch("a whole number in range", value);
    return *number;
}

std::uint64_t JsonRead::Unsigned(const Json& value) {
    // The parser stores whole numbers without a minus sign as unsigned, so these keep the full 64
    // bits. Anything else goes through `Integer`, which refuses negatives and ends at INT64_MAX.
    return value.is_number_unsigned() ? value.get<std::uint64_t>() : static_cast<std::uint64_t>(Integer(value, 0));
}

double JsonRead::Number(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        if (const auto number = Strings::ParseDouble(value.get_ref<const std::string&>())) return *number;
    }
    ThrowMismatch("a number", value);
}

std::string JsonRead::Text(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return DumpJson(value);
    ThrowMismatch("a text", value);
}

const Json* JsonRead::Member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto& members = object.get_ref<const Json::object_t&>();
    if (const auto exact = members.find(key); exact != members.end()) return &exact->second;
    // Without an exact match every member is compared in order, so a missing key costs a full
    // pass, and of several keys that differ only in case the first inserted wins.
    for (const auto& [name, value] : members) {
        if (Strings::EqualsIgnoringCase(name, key)) return &value;
    }
    return nullptr;
}

void JsonRead::RequireObject(const Json& value) {
    if (!value.is_object()) ThrowMismatch("an object", value);
}

void JsonRead::ForEachElement(const Json& array, FunctionRef<void(const Json&)> visit) {
    if (!array.is_array()) ThrowMismatch("an array", array);
    for (const Json& element : array.get_ref<const Json::array_t&>()) visit(element);
}

void JsonRead::ForEachMember(const Json& object, FunctionRef<void(const std::string&, const Json&)> visit) {
    RequireObject(object);
    for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) visit(name, value);
}

void JsonWriter::BeginValue() {
    // A value after its key stays on the key's line and takes no comma; `Key` has already written
    // what separates the pair from the one before.
    if (std::exchange(afterKey, false)) return;
    if (!std::exchange(first, false)) text += ',';
    if (indented && depth > 0) text.append("\n").append(2 * static_cast<std::size_t>(depth), ' ');
}

JsonWriter& JsonWriter::Open(char bracket) {
    BeginValue();
    text += bracket;
    ++depth;
    // Set only after `BeginValue` has used the flag for the enclosing level; from here it speaks
    // of the new, still empty container.
    first = true;
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    --depth;
    // An empty container closes on the same line, as "{}". Clearing `first` also tells the
    // enclosing level that it now has an element, so the next sibling gets its comma.
    if (!std::exchange(first, false) && indented) text.append("\n").append(2 * static_cast<std::size_t>(depth), ' ');
    text += bracket;
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    return Open('{');
}

JsonWriter& JsonWriter::EndObject() {
    return Close('}');
}

JsonWriter& JsonWriter::BeginArray() {
    return Open('[');
}

JsonWriter& JsonWriter::EndArray() {
    return Close(']');
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    // The key is written as a text value, comma and indent included, and `afterKey` then holds
    // both back for the value: a second pair "b", 2 adds `,"b":2`.
    Text(key);
    text += indented ? ": " : ":";
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::Raw(std::string_view json) {
    BeginValue();
    // The text goes in unchecked and as it stands, so its own line breaks are not indented to the
    // current depth.
    text += json;
    return *this;
}

JsonWriter& JsonWriter::Null() {
    return Raw("null");
}

JsonWriter& JsonWriter::Bool(bool value) {
    return Raw(value ? "true" : "false");
}

JsonWriter& JsonWriter::Integer(std::int64_t value) {
    return Raw(std::to_string(value));
}

JsonWriter& JsonWriter::Unsigned(std::uint64_t value) {
    return Raw(std::to_string(value));
}

JsonWriter& JsonWriter::Number(float value) {
    return Raw(FloatText(value));
}

JsonWriter& JsonWriter::Number(double value) {
    return Raw(FloatText(value));
}

JsonWriter& JsonWriter::Text(std::string_view value) {
    BeginValue();
    AppendQuoted(text, value);
    return *this;
}

JsonWriter& JsonWriter::Value(const Json& value) {
    // Recurses once for each level of nesting, with `Key` and `Value` calls keeping the shared
    // state in step.
    if (value.is_object()) {
        BeginObject();
        JsonRead::ForEachMember(value, [&](const std::string& key, const Json& member) { Key(key).Value(member); });
        return EndObject();
    }
    if (value.is_array()) {
        BeginArray();
        JsonRead::ForEachElement(value, [&](const Json& element) { Value(element); });
        return EndArray();
    }
    if (value.is_string()) return Text(value.get_ref<const std::string&>());
    if (value.is_boolean()) return Bool(value.get<bool>());
    if (value.is_number_float()) return Number(value.get<double>());
    if (value.is_number_unsigned()) return Unsigned(value.get<std::uint64_t>());
    // `is_number_integer` also holds for unsigned values, hence the earlier test for those. Null,
    // and any kind not handled above, is written as null.
    return value.is_number_integer() ? Integer(value.get<std::int64_t>()) : Null();
}

}  // namespace Kiln
