#pragma once

#include <array>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/scene/Component.h"

// Shared by the sources of this folder; nothing else includes it.

namespace Kiln {

/// Runs a hook, and logs its exception under the component's type and the hook's name.
void RunHook(Component& component, std::string_view name, FunctionRef<void()> hook);

/// Keeps the running components that override a frame hook, so that all others cost a frame nothing.
class ComponentScheduler {
public:
    void Add(Component& component);
    void Remove(Component& component);
    void RunFirstFrames();
    void Run(FrameHook hook);

private:
    struct List {
        std::vector<Component*> components;
        bool hasHoles = false;
    };

    std::array<List, kFrameHookCount> lists;
    std::vector<Ref<Component>> newcomers;
};

struct SceneState {
    static SceneState& Get();

    ComponentScheduler scheduler;
    std::vector<Transform*> roots;
    std::vector<Transform*> templates;
    std::uint64_t structureVersion = 0;
    int objectCount = 0;
    std::string name;
    std::vector<Action> pendingChanges;
    Event<void(const std::string&)> loaded;
};

}  // namespace Kiln
