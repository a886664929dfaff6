#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace Kiln {

struct FieldInfo {
    std::string_view name;

    /// Stores the value as it stands: no setter runs, so use it before the component is created.
    void (*parse)(Component& component, std::string_view text, ReferenceResolver& resolver);
    void (*copy)(Component& to, const Component& from, ReferenceMap map);
};

/// What the engine knows of a component class.
struct ComponentType {
    template <class T>
    static const ComponentType& Of();

    /// By its name ("Image"), or by namespace and name ("Zambo.MainPanel") where two share one. Null when unknown.
    static const ComponentType* Find(std::string_view name);
    static void Register(const ComponentType& type);

    /// In any letter case; null when unknown.
    const FieldInfo* FindField(std::string_view name) const;
    std::string Name() const { return ShortTypeName(*info); }

    const std::type_info* info;
    Component* (*construct)();
    std::array<bool, kFrameHookCount> frameHooks;
    std::vector<FieldInfo> fields;
};

/// Makes component types known by name, for layouts.
template <class... T>
void RegisterComponents() {
    (ComponentType::Register(ComponentType::Of<T>()), ...);
}

namespace Reflection {

template <class T>
using Fields =
    boost::describe::describe_members<WithFields<T>, boost::describe::mod_any_access | boost::describe::mod_inherited>;

template <class T, class Member>
FieldInfo Describe() {
    return {Member::name,
            [](Component& component, std::string_view text, ReferenceResolver& resolver) {
                ParseField(text, static_cast<T&>(component).*Member::pointer, resolver);
            },
            [](Component& to, const Component& from, ReferenceMap map) {
                RemapField(static_cast<T&>(to).*Member::pointer = static_cast<const T&>(from).*Member::pointer, map);
            }};
}

template <class T, template <class...> class List, class... Member>
std::vector<FieldInfo> DescribeAll(List<Member...>) {
    return {Describe<T, Member>()...};
}

/// A hook that cannot be named, or that is no longer a member of `Component`, has been overridden.
template <class T>
constexpr std::array<bool, kFrameHookCount> OverriddenHooks() {
    using Inherited = void (Component::*)();
    return {!requires {requires std::is_same_v<decltype(&T::OnFrame), Inherited>;
}
, !requires { requires std::is_same_v<decltype(&T::OnLateFrame), Inherited>; },
    !requires { requires std::is_same_v<decltype(&T::OnEndOfFrame), Inherited>; }
};  // namespace Reflection
}  // namespace Kiln

}  // namespace Reflection

template <class T>
const ComponentType& ComponentType::Of() {
    static const ComponentType type{&typeid(T), []() -> Component* { return new T(); },
                                    Reflection::OverriddenHooks<T>(),
                                    Reflection::DescribeAll<T>(Reflection::Fields<T>{})};
    return type;
}

}  // namespace Kiln
