#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "framework/extensions/NullTest.h"

/// Functions on maps that may hold dead keys or values.
namespace KavriFramework::ObjectDictionaryExtension {

template <class Map>
using Pairs = std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>>;

/// Takes a map, or an optional or pointer to one.
template <class Map>
bool IsNullOrEmpty(const Map& dictionary) {
    if constexpr (requires { dictionary->empty(); })
        return !dictionary || dictionary->empty();
    else
        return dictionary.empty();
}

namespace Detail {

template <class Map>
std::optional<Pairs<Map>> NullPairs(const Map& dictionary, bool byKey, bool byValue) {
    if (dictionary.empty()) return std::nullopt;
    Pairs<Map> pairs;
    for (const auto& [key, value] : dictionary)
        if ((byKey && IsNull(key)) || (byValue && IsNull(value))) pairs.emplace_back(key, value);
    return pairs;
}

template <class Map>
void Remove(Map& dictionary, const std::optional<Pairs<Map>>& pairs) {
    if (!pairs) return;
    for (const auto& pair : *pairs) dictionary.erase(pair.first);
}

}  // namespace Detail

/// These three give nothing, rather than an empty list, for an empty map.
template <class Map>
auto GetKeyNullList(const Map& dictionary) {
    return Detail::NullPairs(dictionary, true, false);
}

template <class Map>
auto GetValueNullList(const Map& dictionary) {
    return Detail::NullPairs(dictionary, false, true);
}

template <class Map>
auto GetKeyOrValueNullList(const Map& dictionary) {
    return Detail::NullPairs(dictionary, true, true);
}

template <class Map>
void RemoveAllNullKey(Map& dictionary) {
    Detail::Remove(dictionary, GetKeyNullList(dictionary));
}

template <class Map>
void RemoveAllNullValue(Map& dictionary) {
    Detail::Remove(dictionary, GetValueNullList(dictionary));
}

template <class Map>
std::vector<typename Map::key_type> GetKeyListByValue(const Map& dictionary, const typename Map::mapped_type& value) {
    std::vector<typename Map::key_type> keys;
    for (const auto& pair : dictionary)
        if (pair.second == value) keys.push_back(pair.first);
    return keys;
}

/// The key type's default when no value is equal.
template <class Map>
typename Map::key_type GetKeyByValue(const Map& dictionary, const typename Map::mapped_type& value) {
    const auto keys = GetKeyListByValue(dictionary, value);
    return keys.empty() ? typename Map::key_type{} : keys.front();
}

}  // namespace KavriFramework::ObjectDictionaryExtension
