#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Task.h"
#include "platform/engine/scene/Fields.h"

namespace Kiln {

/// What is kept of a text that the host delivered but that was refused unread as too long: its length, and its first
/// and last bytes, where the members that say which request a reply answers can still be found.
struct RefusedHostText {
    static constexpr std::size_t kKeptBytes = 1024;

    /// Keeps what it may of a whole text.
    static RefusedHostText Of(std::string_view text) {
        const std::size_t kept = std::min(text.size(), kKeptBytes);
        return {std::string(text.substr(0, kept)), std::string(text.substr(text.size() - kept)), text.size()};
    }

    std::string start;
    std::string end;
    std::size_t length = 0;
    /// The texts of its "callbackId" members that name requests waiting for their replies, wherever they lie, for a
    /// reply that must still answer its request: found where the whole text was at hand, by the module, each once.
    /// Empty when no one looked.
    std::vector<std::string> callbackIds;
};

class SceneObject;
class Transform;
struct ComponentType;

/// The hooks that run every frame, for the components that override them.
enum class FrameHook { Frame, LateFrame, EndOfFrame };
inline constexpr std::size_t kFrameHookCount = 3;

/// Behaviour on a scene object. Made by `SceneObject::AddComponent`, by a layout or by cloning; its constructor must
/// not touch the scene. An exception in a hook is logged and the frame goes on. Main thread only.
///
/// Include SceneObject.h to use one: the templates below are defined there.
class Component : public Object {
public:
    Ref<SceneObject> GetSceneObject() const;
    Ref<Transform> GetTransform() const;

    /// The same without a handle, for walks that run every frame.
    SceneObject& Host() const { return *host; }

    /// The scene object's name.
    const std::string& Name() const;
    const ComponentType& Type() const { return *type; }

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);

    /// Between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return running; }

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    /// Runs `task` to its first wait. It ends when this component is destroyed or its object is deactivated.
    /// On an inactive object it does not start, and a warning says so.
    Routine StartRoutine(Task<> task);
    void StopAllRoutines() { routines.StopAll(); }

    /// Once, inside the call that first makes the object active in the scene. When a whole tree is cloned or loaded,
    /// all of it exists and has its fields by then, and the hooks run in document order.
    virtual void OnCreate() {}
    virtual void OnEnable() {}

    /// Once, before its first `OnFrame`.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnEndOfFrame() {}
    virtual void OnDisable() {}

    /// Only if `OnCreate` has run.
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

    /// Its object, or an ancestor, has a new parent. Also for inactive objects.
    virtual void OnParentChanged() {}

    /// A child was added, removed, moved, activated or deactivated. Also for inactive objects.
    virtual void OnChildrenChanged() {}

    /// The host delivers a text to this object by name. False when it has no such method.
    virtual bool OnHostCall(const std::string& /*method*/, const std::string& /*text*/) { return false; }
    /// The host delivered a text to this object by name that was refused unread, so that whoever waits for it can be
    /// told. False when it has no such method.
    virtual bool OnRefusedHostCall(const std::string& /*method*/, const RefusedHostText& /*text*/) { return false; }

protected:
    void OnTearDown() final;

private:
    friend class SceneObject;
    friend class ComponentScheduler;

    /// Runs the hooks that its state and its object's now call for.
    void Refresh();

    /// Runs the last hooks, once.
    void Finish();

    SceneObject* host = nullptr;
    const ComponentType* type = nullptr;
    RoutineSet routines;
    std::array<int, kFrameHookCount> frameSlots{-1, -1, -1};
    bool enabled = true;
    bool created = false;
    bool running = false;
    bool started = false;
    bool finished = false;

    BOOST_DESCRIBE_CLASS(Component, (), (), (), (enabled))
};

}  // namespace Kiln
