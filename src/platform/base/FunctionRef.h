#pragma once

#include <type_traits>

namespace Kiln {

template <class Signature>
class FunctionRef;

/// A parameter for a callable that is used only during the call. Owns nothing and never allocates.
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& function)
        : object(const_cast<void*>(static_cast<const void*>(&function))), call([](void* stored, Args... args) {
              return static_cast<R>((*static_cast<std::remove_reference_t<F>*>(stored))(static_cast<Args&&>(args)...));
          }) {}

    R operator()(Args... args) const { return call(object, static_cast<Args&&>(args)...); }

private:
    void* object;
    R (*call)(void*, Args...);
};

}  // namespace Kiln
