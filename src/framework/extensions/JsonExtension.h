#pragma once

#include "framework/Framework.h"
#include "framework/extensions/NullTest.h"
#include "platform/base/JsonRecord.h"

namespace KavriFramework::MethodExtension {

/// Compact JSON; "" for 0, false, whatever tests as null, and a record whose members all hold their defaults, so that
/// `ToObject` reads each of them back as it was.
template <class T>
std::string ToJsonString(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (value == T()) return {};
    }
    if (IsNull(value)) return {};
    std::string text = ToJsonText(value);
    if constexpr (boost::describe::has_describe_members<T>::value) {
        if (text == ToJsonText(T())) return {};
    }
    return text;
}

/// `T()` for a blank text or "null": ask for a `std::optional` to tell those apart. Throws `JsonError`.
template <class T>
T ToObject(std::string_view text) {
    return Strings::Trim(text).empty() ? T() : FromJsonText<T>(text);
}

}  // namespace KavriFramework::MethodExtension
