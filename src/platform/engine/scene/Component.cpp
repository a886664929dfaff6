/*
 * Takes a component through its life. `Refresh` compares what its flags and its object's state
 * call for with what has already run, and runs the hooks that are due; `SetEnabled` and `Finish`
 * both go through it. Each flag changes before its hook runs, so a hook that calls back in does
 * not set off the same one again.
 */
#include "platform/engine/scene/Component.h"

#include "platform/base/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneState.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {

Ref<SceneObject> Component::GetSceneObject() const {
    return host;
}

Ref<Transform> Component::GetTransform() const {
    return host->transform;
}

const std::string& Component::Name() const {
    return host->Name();
}

void Component::SetEnabled(bool value) {
    enabled = value;
    Refresh();
}

Routine Component::StartRoutine(Task<> task) {
    // `enabled` plays no part: a disabled component on an active object can still start routines.
    if (host->activeInHierarchy && !finished) return routines.Start(std::move(task));
    Log::Warning("A routine was not started, because its object is inactive: " + Name());
    return {};
}

void Component::Refresh() {
    if (!host->activeInHierarchy) routines.StopAll();
    if (host->activeInHierarchy && !finished && !std::exchange(created, true)) {
        RunHook(*this, "OnCreate", [this] { OnCreate(); });
    }
    // Worked out after `OnCreate`, since that hook may itself have changed these flags.
    const bool shouldRun = host->activeInHierarchy && enabled && !finished;
    if (std::exchange(running, shouldRun) == shouldRun) return;

    SceneState& scene = SceneState::Get();
    ++scene.structureVersion;
    Screen::RequestRedraw();
    if (shouldRun) {
        scene.scheduler.Add(*this);
        RunHook(*this, "OnEnable", [this] { OnEnable(); });
    } else {
        scene.scheduler.Remove(*this);
        RunHook(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::Finish() {
    // With `finished` set first, `Refresh` can only switch off, so `OnDisable` comes before
    // `OnDestroy`.
    if (std::exchange(finished, true)) return;
    routines.StopAll();
    Refresh();
    if (created) RunHook(*this, "OnDestroy", [this] { OnDestroy(); });
}

void Component::OnTearDown() {
    if (this == host->transform) DestroyNow(host);
    Finish();
    std::erase(host->components, this);
    ++SceneState::Get().structureVersion;
}

}  // namespace Kiln
