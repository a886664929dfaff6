/*
 * Queues scene changes, finds objects by name or type, and passes the host's calls and the frame's
 * phases on to components. `Replace` and `Add` only append to `pendingChanges`;
 * `ApplyPendingChanges` runs them in the `Boundary` phase, so no scene is swapped while the frame
 * hooks are being run. `Install` makes these connections. Loops that call hooks work on copied
 * `Ref` lists and test each entry again, because a hook may destroy what comes later.
 */
#include "platform/engine/scene/Scenes.h"

#include <fmt/format.h>

#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/scene/SceneState.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

// Roots are copied because destroying one changes the list. A hook run meanwhile may also have
// destroyed a later root or given it a parent; both are skipped.
void DestroyRoots(bool persistentToo) {
    const std::vector<Ref<Transform>> roots(Scenes::Roots().begin(), Scenes::Roots().end());
    for (const Ref<Transform>& root : roots) {
        if (root && !root->RawParent() && (persistentToo || !root->Host().IsPersistent())) DestroyNow(&root->Host());
    }
}

// The copies exist before `Loaded` is raised, and `done` comes last, so both can find the new
// objects.
void Populate(const std::string& name, const Ref<SceneObject>& content, const Action& done) {
    if (content) content->CloneChildrenAsRoots();
    Screen::RequestRedraw();
    Scenes::Loaded().Raise(name);
    done();
}

void ApplyPendingChanges() {
    auto& pending = SceneState::Get().pendingChanges;
    if (pending.empty()) return;
    // What this frame has destroyed goes first, so that the new scene never finds it.
    ObjectTable::Collect();
    // Changes queued while these run land in the emptied list and wait for the next boundary.
    for (const Action& change : std::exchange(pending, {})) Guard("Scene change", change);
}

void Broadcast(std::string_view hookName, FunctionRef<void(Component&)> hook) {
    for (const Ref<Component>& component : Scenes::FindAllOfType<Component>()) {
        // Tested again at its turn, since an earlier hook may have destroyed or deactivated it.
        if (component && component->Host().IsActiveInHierarchy())
            RunHook(*component, hookName, [&] { hook(*component); });
    }
}

// Tries the names of a whole level before going deeper, then searches the subtrees one after the
// other. A root called "Menu" is therefore found before a child "Menu" of an earlier root.
// Inactive places are skipped with all that is below them.
Ref<SceneObject> FindBelow(std::span<Transform* const> level, std::string_view path) {
    const std::size_t slash = path.find('/');
    for (const Transform* place : level) {
        if (!place->Host().IsActiveInHierarchy() || place->Name() != path.substr(0, slash)) continue;
        // For "Menu/Close", a place named "Menu" is asked for "Close"; without a slash the place
        // itself is the match.
        Ref<SceneObject> found =
            slash == std::string_view::npos ? place->GetSceneObject() : place->Host().Find(path.substr(slash + 1));
        // An inactive match does not end the search; a later place may still have an active one.
        if (found && found->IsActiveInHierarchy()) return found;
    }
    for (const Transform* place : level) {
        if (!place->Host().IsActiveInHierarchy()) continue;
        if (Ref<SceneObject> found = FindBelow(place->Children(), path)) return found;
    }
    return nullptr;
}

}  // namespace

const std::string& Scenes::CurrentName() {
    return SceneState::Get().name;
}

void Scenes::Replace(std::string name, Ref<SceneObject> content, Action done) {
    SceneState::Get().pendingChanges.emplace_back(
        [name = std::move(name), content = std::move(content), done = std::move(done)] {
            // The old scene is destroyed and collected while `CurrentName` still gives its name.
            // The new name is set before the copies are made, so their hooks already read it.
            DestroyRoots(false);
            ObjectTable::Collect();
            SceneState::Get().name = name;
            Populate(name, content, done);
        });
}

void Scenes::Add(std::string name, Ref<SceneObject> content, Action done) {
    SceneState::Get().pendingChanges.emplace_back([name = std::move(name), content = std::move(content),
                                                   done = std::move(done)] { Populate(name, content, done); });
}

Event<void(const std::string&)>& Scenes::Loaded() {
    return SceneState::Get().loaded;
}

std::span<Transform* const> Scenes::Roots() {
    return SceneState::Get().roots;
}

Ref<SceneObject> Scenes::Find(std::string_view path) {
    return FindBelow(Roots(), path);
}

std::uint64_t Scenes::StructureVersion() {
    return SceneState::Get().structureVersion;
}

int Scenes::ObjectCount() {
    return SceneState::Get().objectCount;
}

void Scenes::DeliverHostCall(const std::string& objectName, const std::string& method, const std::string& text) {
    // Both names are the host's, and only their excerpts are logged.
    const std::string shownMethod = Strings::Excerpt(method);
    // `Find` sees active objects only, so a call to an inactive one is logged as going to an
    // object that does not exist.
    const Ref<SceneObject> object = Find(objectName);
    if (!object) {
        return Log::Error(
            fmt::format("The host called {} on {}, which does not exist", shownMethod, Strings::Excerpt(objectName)));
    }
    bool taken = false;
    // Components are asked in order until one returns true. The list is copied because the called
    // method may add or remove components.
    for (const Ref<Component>& component :
         std::vector<Ref<Component>>(object->Components().begin(), object->Components().end())) {
        if (!component || taken) continue;
        taken = true;  // Stays so when the method throws.
        RunHook(*component, shownMethod, [&] { taken = component->OnHostCall(method, text); });
    }
    if (!taken) {
        Log::Error(fmt::format("The host called {} on {}, which has no such method", shownMethod,
                               Strings::Excerpt(objectName)));
    }
}

void Scenes::DeliverRefusedHostCall(const std::string& objectName, const std::string& method,
                                    const RefusedHostText& text) {
    const Ref<SceneObject> object = Find(objectName);
    if (!object) return;
    const std::string shownMethod = Strings::Excerpt(method);
    bool taken = false;
    for (const Ref<Component>& component :
         std::vector<Ref<Component>>(object->Components().begin(), object->Components().end())) {
        if (!component || taken) continue;
        // Set beforehand as in `DeliverHostCall`: a hook that throws counts as having taken the
        // call, and no other component is told.
        taken = true;
        RunHook(*component, shownMethod, [&] { taken = component->OnRefusedHostCall(method, text); });
    }
}

void Scenes::Install() {
    ComponentScheduler* scheduler = &SceneState::Get().scheduler;
    FrameLoop::On(FramePhase::FirstFrame).Add([scheduler] { scheduler->RunFirstFrames(); });
    FrameLoop::On(FramePhase::Update).Add([scheduler] { scheduler->Run(FrameHook::Frame); });
    FrameLoop::On(FramePhase::LateUpdate).Add([scheduler] { scheduler->Run(FrameHook::LateFrame); });
    FrameLoop::On(FramePhase::EndOfFrame).Add([scheduler] { scheduler->Run(FrameHook::EndOfFrame); });
    FrameLoop::On(FramePhase::Boundary).Add(&ApplyPendingChanges);
    FrameLoop::PauseChanged().Add([](bool paused) {
        Screen::RequestRedraw();
        Broadcast("OnAppPause", [paused](Component& component) { component.OnAppPause(paused); });
    });
    // Every active component hears `OnAppQuit` before anything is destroyed. Persistent objects go
    // last, so the scene's own objects can still reach them while being torn down.
    FrameLoop::Quitting().Add([] {
        Broadcast("OnAppQuit", [](Component& component) { component.OnAppQuit(); });
        DestroyRoots(false);
        DestroyRoots(true);
    });
    Inspector::AddCounter("sceneObjects", [] { return ObjectCount(); });
    Inspector::AddCounter("errors", [] { return Log::ErrorCount(); });
}

}  // namespace Kiln
