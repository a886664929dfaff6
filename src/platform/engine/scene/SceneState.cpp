/*
 * Keeps the state shared by the scene sources and calls the components' frame hooks from one list
 * per hook. `Add` enters a component in the lists of the hooks its type has, and `Remove` leaves a
 * null in its place, which the next `Run` closes. `RunFirstFrames` sets `started`, without which
 * `Run` passes a component over. All hooks go through `RunHook`, so one that throws is logged and
 * the pass goes on.
 */
#include "platform/engine/scene/SceneState.h"

#include <fmt/format.h>

#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/ComponentType.h"

namespace Kiln {
namespace {

PerModule<SceneState> state;

struct HookCall {
    std::string_view name;
    void (Component::*member)();
};
constexpr HookCall kHookCalls[kFrameHookCount] = {{"OnFrame", &Component::OnFrame},
                                                  {"OnLateFrame", &Component::OnLateFrame},
                                                  {"OnEndOfFrame", &Component::OnEndOfFrame}};

}  // namespace

SceneState& SceneState::Get() {
    return *state;
}

void RunHook(Component& component, std::string_view name, FunctionRef<void()> hook) {
    Guard(hook, [&](const Failure& failure) {
        Log::Exception(fmt::format("{}::{}() error:{}", component.Type().Name(), name, failure.message), failure.stack);
    });
}

// A component must be removed before it is added again, since `frameSlots` remembers one slot per
// hook.
void ComponentScheduler::Add(Component& component) {
    if (!component.started) newcomers.emplace_back(&component);
    for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
        if (!component.Type().frameHooks[hook]) continue;
        component.frameSlots[hook] = static_cast<int>(lists[hook].components.size());
        lists[hook].components.push_back(&component);
    }
}

void ComponentScheduler::Remove(Component& component) {
    for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
        const int slot = std::exchange(component.frameSlots[hook], -1);
        if (slot < 0) continue;
        // Erasing here would shift the later components under a `Run` that is in progress.
        lists[hook].components[slot] = nullptr;
        lists[hook].hasHoles = true;
    }
}

void ComponentScheduler::RunFirstFrames() {
    while (!newcomers.empty()) {
        // Taking the whole batch leaves `newcomers` free for what the hooks add, which the outer
        // loop then runs in the same call.
        for (const Ref<Component>& newcomer : std::exchange(newcomers, {})) {
            Component* component = newcomer.Get();
            // `started` is set last in the test, so a component that is not running keeps it false
            // and is queued again by its next `Add`.
            if (!component || !component->running || std::exchange(component->started, true)) continue;
            RunHook(*component, "OnFirstFrame", [&] { component->OnFirstFrame(); });
        }
    }
}

void ComponentScheduler::Run(FrameHook which) {
    const auto hook = static_cast<std::size_t>(which);
    std::vector<Component*>& components = lists[hook].components;
    if (std::exchange(lists[hook].hasHoles, false)) {
        std::erase(components, nullptr);
        // With [A, null, C] the list becomes [A, C], and C's slot goes from 2 to 1.
        for (int slot = 0; Component * component : components) component->frameSlots[hook] = slot++;
    }
    // The count is fixed beforehand, so components added by a hook wait for the next pass;
    // indexing survives the reallocation they may cause.
    for (std::size_t slot = 0, count = components.size(); slot < count; ++slot) {
        Component* component = components[slot];
        if (!component || !component->started) continue;
        RunHook(*component, kHookCalls[hook].name, [&] { (component->*kHookCalls[hook].member)(); });
    }
}

}  // namespace Kiln
