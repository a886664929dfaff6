#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

namespace Kiln {

/// For an enumeration with a `BOOST_DESCRIBE_ENUM` line: the value's name, or its number when it has none.
template <class E>
std::string EnumName(E value) {
    const char* name = nullptr;
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto enumerator) {
            if (!name && enumerator.value == value) name = enumerator.name;
        });
    }
    return name ? std::string(name) : std::to_string(static_cast<long long>(value));
}

/// The value of exactly that name.
template <class E>
std::optional<E> EnumFromName([[maybe_unused]] std::string_view name) {
    std::optional<E> value;
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto enumerator) {
            if (name == enumerator.name) value = enumerator.value;
        });
    }
    return value;
}

}  // namespace Kiln
