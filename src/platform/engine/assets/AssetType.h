#pragma once

#include <typeinfo>

#include "platform/base/Object.h"

namespace Kiln {

/// The type that a load asks for; by default any. A picture loads as `Sprite` or `Texture`, and a template as
/// `SceneObject` or as a component of its root.
class AssetType {
public:
    AssetType() = default;

    /// Exactly that class.
    explicit AssetType(const std::type_info& type) : info(&type) {}

    /// That class or one derived from it.
    template <class T>
    static AssetType Of() {
        AssetType type(typeid(T));
        type.accepts = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        return type;
    }

    const std::type_info& Info() const { return *info; }
    bool Accepts(const Object& object) const {
        return accepts ? accepts(object) : *info == typeid(Object) || *info == typeid(object);
    }

private:
    const std::type_info* info = &typeid(Object);
    bool (*accepts)(const Object&) = nullptr;
};

}  // namespace Kiln
