/*
 * Keeps each adopted object in `live` by its id, and moves it to `tornDown` when its life ends, so
 * that its memory outlasts the call that destroyed it. `Destroy` only queues an object in
 * `marked`; `DestroyNow` tears it down at once. `Collect` empties both queues and does the
 * freeing.
 */
#include "platform/base/Object.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

struct Objects {
    int lastId = 0;
    std::map<int, Object*> live;
    std::vector<Ref<Object>> marked;
    std::vector<std::unique_ptr<Object>> tornDown;

    ~Objects() {
        for (const auto& [id, object] : live) delete object;
    }
};
PerModule<Objects> objects;

}  // namespace

void ObjectTable::Adopt(Object* object) {
    object->instanceId = ++objects->lastId;
    // Ids only rise, so the end is the right hint, and `begin()` is the oldest object.
    objects->live.emplace_hint(objects->live.end(), object->instanceId, object);
}

void ObjectTable::Mark(Object& object) {
    if (object.stage != Object::Stage::Live) return;
    object.stage = Object::Stage::Marked;
    objects->marked.emplace_back(&object);
}

void ObjectTable::TearDown(Object& object) {
    if (object.stage == Object::Stage::TornDown) return;
    // Set before the hook, so that a `DestroyNow` from inside `OnTearDown` returns at once.
    // `EndLife` comes after the hook, which may still use references to the object.
    object.stage = Object::Stage::TornDown;
    objects->live.erase(object.instanceId);
    Guard("Destroy()", [&] { object.OnTearDown(); });
    object.EndLife();
    objects->tornDown.emplace_back(&object);
}

void ObjectTable::Collect() {
    while (!objects->marked.empty() || !objects->tornDown.empty()) {
        while (!objects->marked.empty()) {
            // Taken out first, because a hook may mark more objects and grow the list during the
            // loop.
            for (const Ref<Object>& object : std::exchange(objects->marked, {})) DestroyNow(object);
        }
        // Moved out first: a destructor may destroy further objects.
        std::exchange(objects->tornDown, {}).clear();
    }
}

void ObjectTable::DestroyAll() {
    // Collects at least once, since objects may await freeing with none live; repeats if
    // destructors made new ones.
    do {
        while (!objects->live.empty()) TearDown(*objects->live.begin()->second);
        Collect();
    } while (!objects->live.empty());
}

std::size_t ObjectTable::Count() {
    return objects->live.size();
}

void Destroy(const Ref<Object>& object) {
    if (object) ObjectTable::Mark(*object);
}

void DestroyNow(const Ref<Object>& object) {
    if (object) ObjectTable::TearDown(*object);
}

}  // namespace Kiln
