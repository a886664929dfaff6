/*
 * Records each per-module value as it is made, so that `ResetAll` can destroy them in reverse
 * order.
 */
#include "platform/base/PerModule.h"

#include <mutex>
#include <optional>
#include <vector>

namespace Kiln {
namespace {

struct Created {
    std::atomic<void*>* slot;
    void (*destroy)(void*);
};

struct Registry {
    // Recursive because `make` may use another value and enter `Create` again. That inner value is
    // recorded first, and so is destroyed after the one that needed it.
    std::recursive_mutex mutex;
    std::vector<Created> created;
};

Registry& GetRegistry() {
    static auto* registry = new Registry;  // Never destroyed: values may be used while the process exits.
    return *registry;
}

std::optional<Created> TakeNewest() {
    Registry& registry = GetRegistry();
    const std::scoped_lock lock(registry.mutex);
    if (registry.created.empty()) return std::nullopt;
    const Created newest = registry.created.back();
    registry.created.pop_back();
    return newest;
}

}  // namespace

void* PerModuleBase::Create(void* (*make)(), void (*destroy)(void*)) {
    Registry& registry = GetRegistry();
    const std::scoped_lock lock(registry.mutex);
    // Checked again under the lock: two threads may both have found null, and the second takes the
    // first's value.
    if (!value.load()) {
        value.store(make());
        registry.created.push_back({&value, destroy});
    }
    return value.load();
}

void PerModuleBase::ResetAll() {
    while (const auto newest = TakeNewest()) newest->destroy(newest->slot->exchange(nullptr));
}

}  // namespace Kiln
