#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "platform/base/Enums.h"
#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Strings.h"

// Maps JSON to and from any record that has a BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS line.
//
// Members are written in the described order, bases first. Keys match in any letter case; a missing or null member
// keeps its default. A trailing underscore is no part of the key (`errno_`). Enumerations are numbers, but names as
// map keys. `std::optional` and `std::shared_ptr` are null when empty. A type that needs another form has the members
// `void WriteJson(JsonWriter&) const` and `void ReadJson(const Json&)`.

namespace Kiln {

/// A member that stays JSON text, whatever its shape.
struct RawJson {
    void WriteJson(JsonWriter& writer) const { writer.Raw(text.empty() ? "null" : text); }
    void ReadJson(const Json& value) { text = DumpJson(value); }
    bool operator==(const RawJson&) const = default;

    std::string text;
};

/// Calls `visit(key, member)` for each described member of `record`.
template <class T, class Visitor>
void ForEachRecordMember(T& record, Visitor&& visit) {
    using namespace boost::describe;
    using Members = describe_members<std::remove_const_t<T>, mod_any_access | mod_inherited>;
    [&]<template <class...> class List, class... Member>(List<Member...>) {
        [[maybe_unused]] constexpr auto key = [](std::string_view name) {
            return name.ends_with('_') ? name.substr(0, name.size() - 1) : name;
        };
        (visit(key(Member::name), record.*Member::pointer), ...);
    }(Members{});
}

namespace JsonShape {

template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept Shared = std::same_as<T, std::shared_ptr<typename T::element_type>>;
template <class T>
concept Map = requires { typename T::mapped_type; };
template <class T>
concept Sequence = requires(T& items) { items.begin(); };

template <class Key>
std::string KeyText(const Key& key) {
    if constexpr (std::is_enum_v<Key>) {
        return EnumName(key);
    } else if constexpr (std::is_integral_v<Key>) {
        return std::to_string(key);
    } else {
        return key;
    }
}

template <class Key>
Key KeyFrom(const std::string& text) {
    if constexpr (std::is_same_v<Key, std::string>) {
        return text;
    } else {
        if constexpr (std::is_enum_v<Key>) {
            if (const auto named = EnumFromName<Key>(text)) return *named;
        }
        const auto number = Strings::ParseInt64(text);
        if (!number) throw JsonError("a map key is neither a known name nor a number");
        return static_cast<Key>(*number);
    }
}

template <class T>
concept IsOrderedMap = std::same_as<T, OrderedMap<typename T::key_type, typename T::mapped_type>>;

}  // namespace JsonShape

template <class T>
void ReadJson(const Json& json, T& value);

namespace JsonShape {

/// A keyed hash of a map's key, so that a server's keys cannot be chosen to land in one slot: a text by its own, a
/// number or a name by its bytes.
struct KeyHash {
    template <class Key>
    std::size_t operator()(const Key& key) const noexcept {
        if constexpr (std::is_same_v<Key, std::string>) {
            return HashKeyText(key);
        } else {
            static_assert(std::is_integral_v<Key> || std::is_enum_v<Key>);
            return HashKeyText(std::string_view(reinterpret_cast<const char*>(&key), sizeof key));
        }
    }
};

/// An `OrderedMap` searches its members, so the keys are made distinct through an index first: two texts that name
/// one key ("1" and "Acorn") leave it in its first place, read from both in turn, as `operator[]` would.
template <class T>
T ReadOrderedMap(const Json& json) {
    using Key = typename T::key_type;
    std::vector<typename T::value_type> members;
    std::unordered_map<Key, std::size_t, KeyHash> positions;
    JsonRead::ForEachMember(json, [&](const std::string& text, const Json& item) {
        Key key = KeyFrom<Key>(text);
        const auto [found, isNew] = positions.try_emplace(key, members.size());
        if (isNew) members.emplace_back(std::move(key), typename T::mapped_type());
        ReadJson(item, members[found->second].second);
    });
    return T::FromDistinct(std::move(members));
}

}  // namespace JsonShape

template <class T>
void WriteJson(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        writer.Value(value);
    } else if constexpr (requires { value.WriteJson(writer); }) {
        value.WriteJson(writer);
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_unsigned_v<T>) {
        writer.Unsigned(value);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        writer.Integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        writer.Number(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        writer.Text(value);
    } else if constexpr (JsonShape::Optional<T> || JsonShape::Shared<T>) {
        value ? WriteJson(writer, *value) : void(writer.Null());
    } else if constexpr (JsonShape::Map<T>) {
        writer.BeginObject();
        for (const auto& [key, item] : value) WriteJson(writer.Key(JsonShape::KeyText(key)), item);
        writer.EndObject();
    } else if constexpr (JsonShape::Sequence<T>) {
        writer.BeginArray();
        for (const typename T::value_type& item : value) WriteJson(writer, item);
        writer.EndArray();
    } else {
        writer.BeginObject();
        ForEachRecordMember(value,
                            [&](std::string_view key, const auto& member) { WriteJson(writer.Key(key), member); });
        writer.EndObject();
    }
}

/// Reads into `value`, which null leaves as it is. Throws `JsonError`.
template <class T>
void ReadJson(const Json& json, T& value) {
    if (JsonRead::IsNull(json)) return;
    if constexpr (std::is_same_v<T, Json>) {
        value = json;
    } else if constexpr (requires { value.ReadJson(json); }) {
        value.ReadJson(json);
    } else if constexpr (std::is_same_v<T, bool>) {
        value = JsonRead::Bool(json);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        value = JsonRead::Unsigned(json);
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(JsonRead::Integer(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_enum_v<T>) {
        value = JsonShape::KeyFrom<T>(JsonRead::Text(json));
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(JsonRead::Number(json));
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = JsonRead::Text(json);
    } else if constexpr (JsonShape::Optional<T>) {
        value = typename T::value_type();
        ReadJson(json, *value);
    } else if constexpr (JsonShape::Shared<T>) {
        value = std::make_shared<typename T::element_type>();
        ReadJson(json, *value);
    } else if constexpr (JsonShape::IsOrderedMap<T>) {
        value = JsonShape::ReadOrderedMap<T>(json);
    } else if constexpr (JsonShape::Map<T>) {
        value.clear();
        JsonRead::ForEachMember(json, [&](const std::string& key, const Json& item) {
            ReadJson(item, value[JsonShape::KeyFrom<typename T::key_type>(key)]);
        });
    } else if constexpr (JsonShape::Sequence<T>) {
        value.clear();
        JsonRead::ForEachElement(json, [&](const Json& element) {
            typename T::value_type item = typename T::value_type();
            ReadJson(element, item);
            value.insert(value.end(), std::move(item));
        });
    } else {
        JsonRead::RequireObject(json);
        ForEachRecordMember(value, [&](std::string_view key, auto& member) {
            if (const Json* found = JsonRead::Member(json, key)) ReadJson(*found, member);
        });
    }
}

template <class T>
std::string ToJsonText(const T& value, bool indented = false) {
    JsonWriter writer(indented);
    WriteJson(writer, value);
    return writer.Take();
}

template <class T>
T FromJson(const Json& json) {
    T value = T();
    ReadJson(json, value);
    return value;
}

/// Throws `JsonError`.
template <class T>
T FromJsonText(std::string_view text) {
    T value = T();
    WithJson(text, [&](const Json& json) { ReadJson(json, value); });
    return value;
}

/// Empty for a text that is unreadable, or that is `null`.
template <class T>
std::optional<T> TryFromJsonText(std::string_view text) {
    try {
        return FromJsonText<std::optional<T>>(text);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

/// One member of an object; `fallback` when it is missing or null. Throws `JsonError` when it has another shape.
template <class T>
T JsonMemberOr(const Json& object, std::string_view key, T fallback = T()) {
    if (const Json* found = JsonRead::Member(object, key)) ReadJson(*found, fallback);
    return fallback;
}

}  // namespace Kiln
