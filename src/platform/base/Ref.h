#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <typeinfo>

#include "platform/base/Owner.h"

namespace Kiln {

/// Throws `std::logic_error`.
[[noreturn]] void ThrowDeadReference(const std::type_info& pointerType);

/// Refers to an `Owner` without owning it. Once that is gone the reference tests false and `->` throws.
/// `T` may be incomplete where a `Ref<T>` is only stored.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : pointer(object) {
        if (object) liveness = object->GetLiveness();
    }
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : pointer(other.pointer), liveness(other.liveness) {}

    /// Null when empty or dead.
    T* Get() const { return liveness.IsAlive() ? pointer : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const {
        T* object = Get();
        if (!object) ThrowDeadReference(typeid(T*));
        return object;
    }
    T& operator*() const { return *operator->(); }

    /// Empty unless the object is a live `U`.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    /// Identity, which outlasts the object, so that references can be keys. A dead reference also equals `nullptr`.
    bool operator==(const Ref& other) const { return pointer == other.pointer && liveness == other.liveness; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    std::size_t Hash() const { return std::hash<const void*>{}(pointer); }

private:
    template <class U>
    friend class Ref;

    T* pointer = nullptr;
    Liveness liveness;
};

}  // namespace Kiln

template <class T>
struct std::hash<Kiln::Ref<T>> {
    std::size_t operator()(const Kiln::Ref<T>& ref) const { return ref.Hash(); }
};
