#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/describe.hpp>

#include "platform/base/Enums.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Object.h"
#include "platform/base/Strings.h"
#include "platform/engine/scene/Math.h"

/// Names, inside a component's class, the members that layouts can set and that cloning copies. They may be private;
/// those of the base come along. Clones start with every other member at its default.
#define KILN_FIELDS(Type, Base, ...)                              \
    [[maybe_unused]] friend Type* NearestWithFields(Type* self) { \
        return self;                                              \
    }                                                             \
    BOOST_DESCRIBE_CLASS(Type, (::Kiln::WithFields<Base>), (), (), (__VA_ARGS__))

namespace Kiln {

class Component;

Component* NearestWithFields(Component*);
/// The nearest class, from `T` upward, that has a `KILN_FIELDS` line.
template <class T>
using WithFields = std::remove_pointer_t<decltype(NearestWithFields(static_cast<T*>(nullptr)))>;

/// Turns the references in a layout into objects.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;

    /// A scene object or a template's root. Throws when there is none.
    virtual Ref<Object> FindObject(std::string_view text) = 0;

    /// An asset of that type. Throws when there is none.
    virtual Ref<Object> FindAsset(std::string_view text, const std::type_info& type) = 0;
};

/// Gives a clone's counterpart of an original, or the original when it lies outside what is cloned.
using ReferenceMap = FunctionRef<Object*(Object*)>;

// How a field is read from its text; each throws `std::invalid_argument`. For a type of your own, declare a
// `ParseField` beside it. Numbers are separated by blanks or commas; one number fills a whole vector.
void ParseField(std::string_view text, bool& value, ReferenceResolver&);
void ParseField(std::string_view text, int& value, ReferenceResolver&);
void ParseField(std::string_view text, std::int64_t& value, ReferenceResolver&);
void ParseField(std::string_view text, float& value, ReferenceResolver&);
void ParseField(std::string_view text, double& value, ReferenceResolver&);
void ParseField(std::string_view text, std::string& value, ReferenceResolver&);
void ParseField(std::string_view text, Vec2& value, ReferenceResolver&);
void ParseField(std::string_view text, Vec3& value, ReferenceResolver&);
void ParseField(std::string_view text, Vec4& value, ReferenceResolver&);
void ParseField(std::string_view text, Rect& value, ReferenceResolver&);
void ParseField(std::string_view text, Color& value, ReferenceResolver&);

/// Pieces are separated by ";" if the text has one, else by white space.
std::vector<std::string> SplitFieldList(std::string_view text);

/// `object` itself, or else the first of its components, that `accepts`. Throws when there is none.
Object* PickFromObject(const Ref<Object>& object, const std::type_info& type, bool (*accepts)(Object*));

class SceneObject;

template <class E>
    requires std::is_enum_v<E>
void ParseField(std::string_view text, E& value, ReferenceResolver& resolver) {
    if (const auto named = EnumFromName<E>(text)) {
        value = *named;
    } else {
        int number = 0;
        ParseField(text, number, resolver);
        value = static_cast<E>(number);
    }
}

template <class T>
void ParseField(std::string_view text, Ref<T>& value, ReferenceResolver& resolver) {
    if (text.empty()) {
        value = nullptr;
    } else if constexpr (std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>) {
        const auto accepts = [](Object* object) { return dynamic_cast<T*>(object) != nullptr; };
        value = static_cast<T*>(PickFromObject(resolver.FindObject(text), typeid(T), accepts));
    } else {
        value = resolver.FindAsset(text, typeid(T)).template As<T>();
    }
}

template <class T>
void ParseField(std::string_view text, std::optional<T>& value, ReferenceResolver& resolver) {
    value = T();
    ParseField(text, *value, resolver);
}

template <class T>
void ParseField(std::string_view text, std::vector<T>& values, ReferenceResolver& resolver) {
    values.clear();
    for (const std::string& piece : SplitFieldList(text)) ParseField(piece, values.emplace_back(), resolver);
}

/// Redirects the references in a copied field. Declare one beside a type of your own that holds references.
template <class T>
void RemapField(T& /*value*/, ReferenceMap /*map*/) {}

template <class T>
void RemapField(Ref<T>& value, ReferenceMap map) {
    value = static_cast<T*>(map(value.Get()));
}

template <class T>
void RemapField(std::vector<T>& values, ReferenceMap map) {
    for (T& value : values) RemapField(value, map);
}

}  // namespace Kiln
