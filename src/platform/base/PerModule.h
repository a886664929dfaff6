#pragma once

#include <atomic>

namespace Kiln {

class PerModuleBase {
public:
    /// Destroys every value, newest first. The next use makes it afresh.
    static void ResetAll();

protected:
    void* Create(void* (*make)(), void (*destroy)(void*));

    std::atomic<void*> value = nullptr;
};

/// Static state that lasts as long as one module: made on first use, on any thread, and gone after `kiln_destroy`.
/// Declare it at namespace scope or as a static; guarding the value itself is up to its user.
template <class T>
class PerModule : public PerModuleBase {
public:
    T& Get() {
        void* present = value.load(std::memory_order_acquire);
        if (!present)
            present = Create([]() -> void* { return new T(); }, [](void* old) { delete static_cast<T*>(old); });
        return *static_cast<T*>(present);
    }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }

    /// Null rather than making the value.
    T* IfCreated() { return static_cast<T*>(value.load(std::memory_order_acquire)); }
};

}  // namespace Kiln
