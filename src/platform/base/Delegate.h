#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/base/Ref.h"

namespace Kiln {

/// The part of a delegate that does not depend on its signature.
class DelegateBase {
public:
    /// False when empty, or when the owner is gone.
    explicit operator bool() const;

    /// Equal when one is a copy of the other, or when both name the same member of the same object.
    bool operator==(const DelegateBase& other) const;

protected:
    struct Target {
        virtual ~Target();

        template <class Member>
        void Identify(const void* instance, Member pointer) {
            static_assert(sizeof pointer <= sizeof member);
            object = instance;
            __builtin_memcpy(member, &pointer, sizeof pointer);
        }

        Liveness owner;
        const void* object = nullptr;
        unsigned char member[2 * sizeof(void*)] = {};
    };

    /// Takes ownership of `fresh`.
    void Bind(Target* fresh, const Owner* owner);

    std::shared_ptr<Target> target;
};

template <class Signature>
class Delegate;

/// A callback with an identity and an optional owner; once the owner is gone it is not called.
///
///     Delegate<void(int)> a{this, &Page::OnScore};            // owned by `this`, equal to any other made like it
///     Delegate<void(int)> b{this, [this](int n) { ... }};     // owned by `this`; a Ref or a Scope serves as well
///     Delegate<void(int)> c = [](int n) { ... };              // no owner: must capture nothing that can die
///
/// Copies share the callable and never allocate. Calling an empty or dead delegate gives `R{}`. A callback may
/// destroy or replace the delegate through which it was called.
template <class R, class... Args>
class Delegate<R(Args...)> : public DelegateBase {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class F>
        requires(!std::same_as<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& function) {
        Bind(new Holder<std::decay_t<F>>(std::forward<F>(function)), nullptr);
        if constexpr (std::is_pointer_v<std::decay_t<F>>) target->Identify(&kFreeFunction, std::decay_t<F>(function));
    }

    template <class F>
        requires(!std::is_member_pointer_v<std::decay_t<F>> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(const Owner* owner, F&& function) {
        if (owner) Bind(new Holder<std::decay_t<F>>(std::forward<F>(function)), owner);
    }

    template <std::derived_from<Owner> T, class Member>
        requires std::is_member_function_pointer_v<Member>
    Delegate(T* object, Member member) {
        if (!object) return;
        auto call = [object, member](Args... args) { return (object->*member)(std::forward<Args>(args)...); };
        Bind(new Holder<decltype(call)>(call), object);
        target->Identify(static_cast<const Owner*>(object), member);
    }

    template <class T, class F>
    Delegate(const Ref<T>& owner, F&& function) : Delegate(owner.Get(), std::forward<F>(function)) {}

    template <class F>
    Delegate(const Owner& owner, F&& function) : Delegate(&owner, std::forward<F>(function)) {}

    R operator()(Args... args) const {
        if (!*this) return R();
        const std::shared_ptr<Target> running = target;
        return static_cast<Callable&>(*running).Call(std::forward<Args>(args)...);
    }

private:
    static constexpr char kFreeFunction = 0;

    struct Callable : Target {
        virtual R Call(Args... args) = 0;
    };

    template <class F>
    struct Holder final : Callable {
        explicit Holder(F given) : function(static_cast<F&&>(given)) {}
        R Call(Args... args) override { return static_cast<R>(function(static_cast<Args&&>(args)...)); }
        F function;
    };
};

using Action = Delegate<void()>;

}  // namespace Kiln
