#pragma once

#include "framework/Framework.h"
#include "framework/extensions/NullTest.h"
#include "platform/base/JsonRecord.h"

namespace KavriFramework::MethodExtension {

/// Compact JSON; "" for 0, false and whatever tests as null, so that `ToObject` reads them back.
template <class T>
std::string ToJsonString(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (value == T()) return {};
    }
    return IsNull(value) ? std::string() : ToJsonText(value);
}

/// `T()` for a blank text or "null": ask for a `std::optional` to tell those apart. Throws `JsonError`.
template <class T>
T ToObject(std::string_view text) {
    return Strings::Trim(text).empty() ? T() : FromJsonText<T>(text);
}

}  // namespace KavriFramework::MethodExtension
