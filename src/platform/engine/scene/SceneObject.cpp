/*
 * Builds, copies, switches on and off, and destroys trees of scene objects. Every change that can
 * run hooks has two stages: the tree and its flags are first brought to their final state, and
 * only then are the affected components refreshed. Make, Attach and CopyTree belong to the first
 * stage, so their callers must bring activity up to date afterwards. Cloning adds a step between,
 * in which CopyFields fills the new components and redirects references within the tree. Hooks may
 * change the tree, so lists that are walked while they run are copies.
 */
#include "platform/engine/scene/SceneObject.h"

#include <algorithm>

#include "platform/engine/scene/SceneState.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {

SceneObject* SceneObject::Make(std::string name, Transform* parent, bool isTemplate) {
    SceneObject* object = New<SceneObject>().Get();
    object->name = std::move(name);
    object->templateRoot = isTemplate;
    // The transform is attached before anything else, which makes it the first component, and the
    // object can take its place in the tree only once it has one.
    object->transform = static_cast<Transform*>(object->Attach(ComponentType::Of<Transform>()));
    object->transform->Attach(parent);
    ++SceneState::Get().objectCount;
    return object;
}

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<Transform>& parent) {
    SceneObject* object = Make(std::move(name), parent.Get(), false);
    object->RefreshActivity();
    if (parent) parent->NotifyChildrenChanged();
    return object;
}

Ref<SceneObject> SceneObject::CreateTemplate(std::string name) {
    return Make(std::move(name), nullptr, true);
}

SceneObject* SceneObject::CopyTree(Transform* parent, Copies& copies) const {
    // Taken first, since the copy may be placed under its own original.
    const std::vector<Transform*> children = transform->children;
    SceneObject* copy = Make(name, parent, false);
    copy->tag = tag;
    copy->layer = layer;
    copy->activeSelf = activeSelf;
    copy->transform->position = transform->position;
    copy->transform->rotation = transform->rotation;
    copy->transform->eulerAngles = transform->eulerAngles;
    copy->transform->scale = transform->scale;
    // Pairs each original with its copy, so that CopyFields can redirect references to objects and
    // components alike.
    copies.emplace_back(this, copy);
    for (const Component* component : components) {
        // Make has already given the copy a transform, so that one is paired and not attached
        // again.
        copies.emplace_back(component, component == transform ? copy->transform : copy->Attach(component->Type()));
    }
    for (const Transform* child : children) {
        // When a tree is cloned under one of its own descendants, the new root turns up among that
        // descendant's children. Skipping it keeps the copy from copying itself without end.
        if (&child->Host() != copies.front().second) child->Host().CopyTree(copy->transform, copies);
    }
    return copy;
}

void SceneObject::CopyFields(Copies& copies) {
    // Sorting by the original's address allows the binary search below. It also moves the first
    // pair, which CopyTree relies on, so the whole copying must be finished by now.
    std::ranges::sort(copies);
    const auto counterpart = [&](Object* original) {
        const auto found = std::ranges::lower_bound(copies, original, {}, &Copies::value_type::first);
        // Null and objects outside the cloned tree are not in the list and come back unchanged.
        return found != copies.end() && found->first == original ? found->second : original;
    };
    for (const auto& [original, copy] : copies) {
        const auto* component = dynamic_cast<const Component*>(original);
        if (!component) continue;
        for (const FieldInfo& field : component->Type().fields) {
            // Assigns the original's value and then redirects the references in it, while the copy
            // is still inactive.
            field.copy(*static_cast<Component*>(copy), *component, counterpart);
        }
    }
}

Ref<SceneObject> SceneObject::Clone(const Ref<Transform>& parent) const {
    Copies copies;
    const Ref<SceneObject> copy = CopyTree(parent.Get(), copies);
    CopyFields(copies);
    copy->RefreshActivity();
    if (parent) parent->NotifyChildrenChanged();
    return copy;
}

void SceneObject::CloneChildrenAsRoots() const {
    Copies copies;
    std::vector<SceneObject*> roots;
    // The children share one list of pairs, so a reference from one child to another names the
    // copy, not the original.
    for (const Transform* child : transform->children) roots.push_back(child->Host().CopyTree(nullptr, copies));
    CopyFields(copies);
    std::vector<Ref<Component>> changed;
    // The flags of all roots are set before the first refresh, so a hook in one root already finds
    // the others active.
    for (SceneObject* root : roots) root->PropagateActivity(changed);
    for (const Ref<Component>& component : changed) {
        if (component) component->Refresh();
    }
}

std::string SceneObject::HierarchyPath() const {
    return transform->parent ? transform->parent->Host().HierarchyPath() + "/" + name : name;
}

void SceneObject::SetLayer(int value) {
    layer = std::clamp(value, 0, 31);
    if (activeInHierarchy) Screen::RequestRedraw();
}

void SceneObject::SetActive(bool value) {
    // `exchange` gives the old value, so setting the same state again does nothing.
    if (std::exchange(activeSelf, value) == value) return;
    RefreshActivity();
    if (transform->parent) transform->parent->NotifyChildrenChanged();
}

bool SceneObject::IsTemplate() const {
    // Only the topmost object's mark counts: a template root placed under a scene object is no
    // longer a template.
    return transform->parent ? transform->parent->Host().IsTemplate() : templateRoot;
}

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
    const Ref<Transform> found = transform->Find(path);
    return found ? found->GetSceneObject() : nullptr;
}

Component* SceneObject::Attach(const ComponentType& type) {
    Component* component = type.construct();
    ObjectTable::Adopt(component);
    // Host and type are set after construction, so a component's constructor cannot use them. No
    // hook runs here either; that waits for the caller's refresh.
    component->host = this;
    component->type = &type;
    components.push_back(component);
    ++SceneState::Get().structureVersion;
    return component;
}

Ref<Component> SceneObject::AddComponent(const ComponentType& type) {
    // An object has exactly one transform, so asking for another returns the one it has.
    if (&type == &transform->Type()) return transform;
    const Ref<Component> component = Attach(type);
    component->Refresh();
    return component;
}

bool SceneObject::VisitComponents(bool includeInactive, FunctionRef<bool(Component&)> visit) const {
    for (Component* component : components) {
        if (!visit(*component)) return false;
    }
    for (const Transform* child : transform->children) {
        const SceneObject& object = child->Host();
        // Inactive children are skipped together with all below them, but the object on which the
        // walk starts is visited whatever its state. A false from below ends the walk at every
        // level.
        if ((includeInactive || object.activeSelf) && !object.VisitComponents(includeInactive, visit)) return false;
    }
    return true;
}

void SceneObject::PropagateActivity(std::vector<Ref<Component>>& changed) {
    // A template's root counts as standing in an inactive place, which keeps its whole tree
    // inactive.
    const bool placeIsActive = transform->parent ? transform->parent->Host().activeInHierarchy : !templateRoot;
    const bool active = placeIsActive && activeSelf && !leaving;
    // A child's flag depends only on its parent's flag and its own state, so an unchanged flag
    // ends the descent. If a parent is switched on while its child is switched off, the child
    // stays false and nothing below it is looked at.
    if (std::exchange(activeInHierarchy, active) == active) return;
    changed.insert(changed.end(), components.begin(), components.end());
    for (const Transform* child : transform->children) child->Host().PropagateActivity(changed);
}

void SceneObject::RefreshActivity() {
    // All flags are set before any hook runs, so that a hook sees the whole tree in its new state.
    std::vector<Ref<Component>> changed;
    PropagateActivity(changed);
    for (const Ref<Component>& component : changed) {
        // The reference is tested because an earlier hook may have destroyed the component.
        if (component) component->Refresh();
    }
}

void SceneObject::OnTearDown() {
    // Children are destroyed from inside their parent's teardown and find it leaving. Only the
    // topmost object therefore finishes the components, once for the whole tree.
    const bool isTopmost = !transform->parent || !transform->parent->Host().leaving;
    leaving = true;
    // With `leaving` set, this makes the whole tree inactive before any component is finished.
    RefreshActivity();
    // The last hooks of the whole tree run while all of it can still be reached.
    for (const Ref<Component>& component :
         isTopmost ? GetComponentsInChildren<Component>(true) : std::vector<Ref<Component>>()) {
        // An earlier hook may have destroyed the component or moved its object out of the tree;
        // both are passed over.
        if (component && component->Host().transform->IsChildOf(*transform)) component->Finish();
    }
    // A copy, since each child detaches itself from the list while it is destroyed. Children go
    // before components, and both go last to first.
    const std::vector<Transform*> children = transform->children;
    std::for_each(children.rbegin(), children.rend(), [](Transform* child) { DestroyNow(&child->Host()); });
    const std::vector<Component*> owned = components;
    std::for_each(owned.rbegin(), owned.rend(), [](Component* component) { DestroyNow(component); });

    Transform* parent = transform->parent;
    transform->Detach();
    if (parent) parent->NotifyChildrenChanged();
    // Balances the count that Make raised.
    --SceneState::Get().objectCount;
}

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Ref<Transform>& parent) {
    return original->Clone(parent);
}

}  // namespace Kiln
