/*
 * Holds a reference to each loaded asset under its library id and address, in one store for all
 * libraries of the module. Keep notes how many references an asset has while nobody outside holds
 * it, and DestroyUnused takes an asset whose count is no higher than that to be idle.
 */
#include "platform/engine/assets/LoadedAssets.h"

#include <map>

#include "platform/base/PerModule.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln::LoadedAssets {
namespace {

struct Entry {
    Ref<Object> asset;
    /// The entry's own reference, and those between the parts of a template.
    int idleReferences = 0;
};

struct Store {
    std::map<std::pair<int, std::string>, Entry> entries;
    int lastLibraryId = 0;
};
PerModule<Store> store;

// A reference to a component or a child also keeps a template in use, so the counts of all its
// parts are added up.
int CountReferences(const Object& asset) {
    int count = asset.RefCount();
    if (const auto* object = dynamic_cast<const SceneObject*>(&asset)) {
        for (const Component* component : object->Components()) count += component->RefCount();
        for (const Transform* child : object->RawTransform().Children()) count += CountReferences(child->Host());
    }
    return count;
}

bool DestroyWhere(FunctionRef<bool(int library, const Entry&)> condition) {
    // Destruction waits until the walk is over, so that no tear-down runs while the map is being
    // changed.
    std::vector<Ref<Object>> doomed;
    std::erase_if(store->entries, [&](const auto& item) {
        const auto& [key, entry] = item;
        if (!entry.asset) return true;
        if (!condition(key.first, entry)) return false;
        doomed.push_back(entry.asset);
        return true;
    });
    for (const Ref<Object>& asset : doomed) DestroyNow(asset);
    return !doomed.empty();
}

}  // namespace

int NewLibraryId() {
    return ++store->lastLibraryId;
}

Ref<Object> Find(int library, const std::string& address) {
    const auto found = store->entries.find({library, address});
    if (found == store->entries.end()) return nullptr;
    const Ref<Object>& asset = found->second.asset;
    return asset && !asset->IsDestroying() ? asset : nullptr;
}

Ref<Object> Keep(int library, const std::string& address, Ref<Object> asset) {
    Entry& entry = store->entries[{library, address}];
    entry.asset = std::exchange(asset, nullptr);
    // The caller's reference has been moved into the entry, so this count is the idle one; it must
    // be taken before another is handed out.
    entry.idleReferences = CountReferences(*entry.asset);
    return entry.asset;
}

void DestroyAllOf(int library) {
    DestroyWhere([&](int owner, const Entry&) { return owner == library; });
}

bool DestroyUnused() {
    return DestroyWhere([](int, const Entry& entry) { return CountReferences(*entry.asset) <= entry.idleReferences; });
}

}  // namespace Kiln::LoadedAssets
