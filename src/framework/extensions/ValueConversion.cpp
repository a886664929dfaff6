#include "framework/extensions/ValueConversion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace KavriFramework::ValueConversion {
namespace {

template <class Number>
Number Parsed(std::optional<Number> number) {
    if (!number) throw std::invalid_argument("Input string was not in a correct format.");
    return *number;
}

template <class Stored, class... Held>
bool TryRead(const std::any& value, Scalar& scalar) {
    const auto read = [&](const auto* held) {
        if (held) scalar = Stored(*held);
        return held != nullptr;
    };
    return (read(std::any_cast<Held>(&value)) || ...);
}

}  // namespace

std::optional<Scalar> TryToScalar(const std::any& value) {
    Scalar scalar;
    if (TryRead<bool, bool>(value, scalar) || TryRead<double, float, double>(value, scalar) ||
        TryRead<std::int64_t, std::int8_t, std::uint8_t, short, unsigned short, int, unsigned, long, long long>(
            value, scalar) ||
        TryRead<std::string, std::string, std::string_view, const char*>(value, scalar))
        return scalar;
    return std::nullopt;
}

Scalar ToScalar(const std::any& value) {
    if (auto scalar = TryToScalar(value)) return *scalar;
    throw std::invalid_argument("the value is not a number, a text or a boolean");
}

std::int64_t ToInteger(const Scalar& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* text = std::get_if<std::string>(&value)) return Parsed(Strings::ParseInt64(*text));
    const double rounded = std::nearbyint(ToReal(value));
    if (!(std::abs(rounded) < 0x1p63)) throw std::out_of_range("the number does not fit the type");
    return static_cast<std::int64_t>(rounded);
}

double ToReal(const Scalar& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* text = std::get_if<std::string>(&value)) return Parsed(Strings::ParseDouble(*text));
    return std::get<double>(value);
}

bool ToBoolean(const Scalar& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (!text) return ToReal(value) != 0;
    const std::string word(Strings::Trim(*text));
    if (!Strings::EqualsIgnoringCase(word, "true") && !Strings::EqualsIgnoringCase(word, "false")) throw NotABoolean();
    return Strings::EqualsIgnoringCase(word, "true");
}

std::string ToText(const Scalar& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
    return std::visit([](const auto& held) { return fmt::to_string(held); }, value);
}

std::chrono::system_clock::time_point ToDateTime(const Scalar& value) {
    std::string text(Strings::Trim(ToText(value)));
    std::ranges::replace(text, '/', '-');
    std::ranges::replace(text, 'T', ' ');
    for (const char* format : {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d"}) {
        std::tm parts{};
        parts.tm_isdst = -1;
        const char* rest = strptime(text.c_str(), format, &parts);
        if (rest && *rest == '\0') return std::chrono::system_clock::from_time_t(std::mktime(&parts));
    }
    throw std::invalid_argument("the text is not a date");
}

std::int64_t ParseEnum(std::string_view text, std::span<const EnumMember> members) {
    if (const auto number = Strings::ParseInt64(text)) return *number;
    const auto names = StringExtension::SplitNonEmpty(text, {","});
    if (names.empty()) throw std::invalid_argument("the text names no member");
    std::int64_t bits = 0;
    for (const std::string& name : names) {
        const auto member = std::ranges::find(members, Strings::Trim(name), &EnumMember::first);
        if (member == members.end()) throw std::invalid_argument("no member is named " + name);
        bits |= member->second;
    }
    return bits;
}

}  // namespace KavriFramework::ValueConversion
