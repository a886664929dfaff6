#pragma once

#include <any>
#include <type_traits>

namespace KavriFramework {

/// The framework's null test: an empty pointer, optional or any, or a reference to something destroyed.
/// Plain values never test as null.
template <class T>
bool IsNull(const T& value) {
    if constexpr (std::is_same_v<T, std::any>)
        return !value.has_value();
    else if constexpr (std::is_pointer_v<T> || requires { value.operator->(); })
        return !value;
    else
        return false;
}

}  // namespace KavriFramework
