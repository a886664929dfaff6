#pragma once

#include <any>
#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/NullTest.h"
#include "framework/extensions/StringExtension.h"

/// The general conversion between numbers, texts, booleans, dates and described enumerations. Each function throws
/// when the value does not convert.
namespace KavriFramework::ValueConversion {

using Scalar = std::variant<bool, std::int64_t, double, std::string>;
using EnumMember = std::pair<std::string_view, std::int64_t>;

struct NotABoolean : std::invalid_argument {
    NotABoolean() : invalid_argument("the text is neither true nor false") {}
};

std::optional<Scalar> TryToScalar(const std::any& value);
Scalar ToScalar(const std::any& value);
/// Fractions round half to even.
std::int64_t ToInteger(const Scalar& value);
double ToReal(const Scalar& value);
bool ToBoolean(const Scalar& value);
std::string ToText(const Scalar& value);
/// Reads year, month and day, separated by "-" or "/", and an optional time of day, in the local zone.
std::chrono::system_clock::time_point ToDateTime(const Scalar& value);
/// Reads a number, a member's name, or several names joined by commas.
std::int64_t ParseEnum(std::string_view text, std::span<const EnumMember> members);

template <class Enum>
Enum ParseEnum(std::string_view text) {
    std::vector<EnumMember> members;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Enum>>(
        [&](auto member) { members.emplace_back(member.name, static_cast<std::int64_t>(member.value)); });
    return static_cast<Enum>(ParseEnum(text, members));
}

template <class T>
T FromScalar(const Scalar& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return ToBoolean(value);
    } else if constexpr (std::is_enum_v<T>) {
        return ParseEnum<T>(ToText(value));
    } else if constexpr (std::is_integral_v<T>) {
        const std::int64_t integer = ToInteger(value);
        if (!std::in_range<T>(integer)) throw std::out_of_range("the number does not fit the type");
        return static_cast<T>(integer);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ToReal(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ToText(value);
    } else if constexpr (std::is_same_v<T, std::chrono::system_clock::time_point>) {
        return ToDateTime(value);
    } else {
        throw std::invalid_argument("no conversion to this type");
    }
}

/// A pointer or reference converts to one of its object's own type or of a base.
template <class T, class V>
T Convert(const V& value) {
    if constexpr (std::is_same_v<T, V>) {
        return value;
    } else if constexpr (std::is_same_v<V, std::any>) {
        const T* exact = std::any_cast<T>(&value);
        return exact ? *exact : FromScalar<T>(ToScalar(value));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return FromScalar<T>(std::string(value));
    } else if constexpr (requires { *std::declval<T>(), *value; }) {
        using Target = std::remove_reference_t<decltype(*std::declval<T>())>;
        Target& object = dynamic_cast<Target&>(*value);
        if constexpr (std::is_same_v<T, std::shared_ptr<Target>>)
            return T(value, &object);
        else
            return T(&object);
    } else {
        return FromScalar<T>(ToScalar(value));
    }
}

}  // namespace KavriFramework::ValueConversion

namespace KavriFramework::ObjectListExtension {

/// `value` as a T, else `defaultValue` as a T, else nothing. `convertErr` receives the last conversion's failure, which
/// is logged when there is no default left to fall back on. A text that is not "true" converts to false.
template <class T, class V>
std::optional<T> ConvertToType(const V& value, std::string& convertErr, const std::any& defaultValue = {},
                               bool isLogError = true) {
    convertErr.clear();
    try {
        if (!IsNull(value)) return ValueConversion::Convert<T>(value);
    } catch (const ValueConversion::NotABoolean&) {
        if constexpr (std::is_same_v<T, bool>) return false;
    } catch (const std::exception& failure) {
        convertErr = failure.what();
        if (!defaultValue.has_value() && isLogError)
            DebugManager::LogFailure("ConvertToType() " + ToLogText(value) + "(default=) convert " +
                                     QualifiedTypeName(typeid(T)) + " error:");
    }
    return defaultValue.has_value() ? ConvertToType<T>(defaultValue, convertErr) : std::nullopt;
}

/// The items that are, or convert to, a TargetType. When there are none: nothing, or an empty list if not
/// `isResultNull`.
template <class TargetType, class List>
std::optional<std::vector<TargetType>> FindTypeAllSafe(const List& list, bool isResultNull = true) {
    std::vector<TargetType> found;
    std::string error;
    for (const auto& item : list)
        if (auto converted = ConvertToType<TargetType>(item, error, {}, false)) found.push_back(std::move(*converted));
    if (found.empty() && isResultNull) return std::nullopt;
    return found;
}

}  // namespace KavriFramework::ObjectListExtension

namespace KavriFramework::StringExtension {

/// The non-empty parts as T; one that does not convert is logged and left out. Nothing without text or separators.
template <class T>
std::optional<std::vector<T>> SplitToList(std::string_view text, const std::vector<std::string>& separators) {
    if (text.empty() || separators.empty()) return std::nullopt;
    std::vector<T> list;
    for (const std::string& part : SplitNonEmpty(text, separators)) {
        try {
            list.push_back(ValueConversion::Convert<T>(part));
        } catch (...) {
            DebugManager::LogFailure("SplitToList() " + part + " to type " + QualifiedTypeName(typeid(T)) + " error:");
        }
    }
    return list;
}

template <class T>
std::optional<std::vector<T>> SplitToList(std::string_view text, std::string_view separator) {
    if (separator.empty()) return std::nullopt;
    return SplitToList<T>(text, std::vector{std::string(separator)});
}

}  // namespace KavriFramework::StringExtension

namespace KavriFramework::MethodExtension {

/// The member 0 when the text does not parse.
template <class Enum>
Enum ToEnum(std::string_view text) {
    try {
        return ValueConversion::ParseEnum<Enum>(text);
    } catch (const std::exception&) {
        return Enum{};
    }
}

}  // namespace KavriFramework::MethodExtension
