#pragma once

#include "platform/base/Event.h"
#include "platform/engine/scene/SceneObject.h"

/// The current scene, and the persistent objects beside it. Main thread only.
namespace Kiln::Scenes {

/// Empty before the first scene.
const std::string& CurrentName();

/// At the frame's end: destroys every root that is not persistent, puts copies of the children of the template
/// `content` (which may be empty) in their place as roots, raises `Loaded` and calls `done`.
void Replace(std::string name, Ref<SceneObject> content, Action done = {});

/// The same, but what is there stays, and so does the current name.
void Add(std::string name, Ref<SceneObject> content, Action done = {});

/// Raised with the scene's name, after its `OnCreate` and `OnEnable` hooks.
Event<void(const std::string&)>& Loaded();

/// Every root but the templates', oldest first. Invalid after any change of the tree.
std::span<Transform* const> Roots();

/// The first active object of that name anywhere; with "/" in it, the first that ends such a path.
Ref<SceneObject> Find(std::string_view path);

template <class T>
std::vector<Ref<T>> FindAllOfType(bool includeInactive = false) {
    std::vector<Ref<T>> found;
    for (const Transform* root : Roots()) {
        for (Ref<T>& match : root->Host().GetComponentsInChildren<T>(includeInactive))
            found.push_back(std::move(match));
    }
    return found;
}

template <class T>
Ref<T> FindOfType(bool includeInactive = false) {
    for (const Transform* root : Roots()) {
        if (Ref<T> match = root->Host().GetComponentInChildren<T>(includeInactive)) return match;
    }
    return nullptr;
}

/// Rises whenever an object or component is added, removed, reordered, activated or deactivated.
std::uint64_t StructureVersion();

/// Scene objects alive, templates included.
int ObjectCount();

/// Hands a host's text to `Component::OnHostCall` of the named object; an error line when no one takes it.
void DeliverHostCall(const std::string& objectName, const std::string& method, const std::string& text);
/// Tells `Component::OnRefusedHostCall` of the named object of a text that was refused; nothing when no one takes it.
void DeliverRefusedHostCall(const std::string& objectName, const std::string& method, const RefusedHostText& text);

/// Joins the component hooks and the scene changes to the frame.
void Install();

}  // namespace Kiln::Scenes
