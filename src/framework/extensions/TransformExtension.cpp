#include "framework/extensions/TransformExtension.h"

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/ObjectListExtension.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/render/Camera.h"

namespace KavriFramework::TransformExtension {
namespace {

/// A copy, so that hooks may change the tree during a walk.
std::vector<Ref<Transform>> ChildrenOf(const Ref<Transform>& transform) {
    if (!transform) return {};
    return {transform->Children().begin(), transform->Children().end()};
}

Ref<Transform> FindChild(const Ref<Transform>& transform, FunctionRef<bool(const SceneObject&)> matches) {
    for (const Ref<Transform>& child : ChildrenOf(transform))
        if (matches(child->Host())) return child;
    return nullptr;
}

}  // namespace

void SetParent(const Ref<Transform>& transform, const Ref<Transform>& parent, bool isStayLocalScale,
               bool isStayLocalAngle) {
    if (!transform || transform->RawParent() == parent.Get()) return;
    const Vec3 scale = transform->LocalScale();
    const Vec3 angles = transform->LocalEulerAngles();
    transform->SetParent(parent, true);
    if (isStayLocalScale) transform->SetLocalScale(scale);
    if (isStayLocalAngle) transform->SetLocalEulerAngles(angles);
}

Ref<Kiln::RectTransform> RectTransform(const Ref<Transform>& transform) {
    return transform ? transform->GetComponent<Kiln::RectTransform>() : nullptr;
}

Ref<Transform> FindIgnoreCase(const Ref<Transform>& transform, std::string_view name, bool isTrim) {
    if (!transform || name.empty()) return nullptr;
    const Ref<Transform> found = FindChild(transform, [&](const SceneObject& child) {
        return Strings::EqualsIgnoringCase(isTrim ? Strings::Trim(child.Name()) : std::string_view(child.Name()), name);
    });
    if (!found)
        DebugManager::LogError(transform->Name() + " find child transform " + Strings::ToLower(name) +
                               " (Ignore Case) failed");
    return found;
}

Ref<Transform> FindWithTag(const Ref<Transform>& transform, std::string_view tag) {
    return FindChild(transform, [&](const SceneObject& child) { return !tag.empty() && child.Tag() == tag; });
}

std::string GetScenePathStr(const Ref<Transform>& transform, bool isGetIndex) {
    if (!transform) return {};
    const std::string own =
        isGetIndex ? fmt::format("{} {}", transform->SiblingIndex(), transform->Name()) : transform->Name();
    return transform->Parent() ? GetScenePathStr(transform->Parent(), isGetIndex) + "\\" + own : own;
}

void SetAllChildLayer(const Ref<Transform>& transform, int layer,
                      const Delegate<bool(const Ref<Transform>&)>& condition) {
    if (!transform) return;
    DebugManager::Guarded("SetAllChildLayer() error:", [&] {
        if (!condition || condition(transform)) transform->Host().SetLayer(layer);
    });
    for (const Ref<Transform>& child : ChildrenOf(transform)) SetAllChildLayer(child, layer, condition);
}

void SetAllChildIsActive(const Ref<Transform>& transform, bool isActive, bool isContainSelf) {
    if (transform && isContainSelf) transform->Host().SetActive(isActive);
    for (const Ref<Transform>& child : ChildrenOf(transform)) SetAllChildIsActive(child, isActive, true);
}

void ClearChild(const Ref<Transform>& transform) {
    ObjectListExtension::ReverseDoAllListItem(ChildrenOf(transform),
                                              [](const Ref<Transform>& child) { DestroyNow(child->GetSceneObject()); });
}

bool IsAllChildIsInvisible(const Ref<Transform>& transform) {
    return !FindChild(transform, [](const SceneObject& child) { return child.IsActiveSelf(); });
}

void SetAllChildLocalPosY(const Ref<Transform>& transform, float localY, bool isOnlyDoDirectChild) {
    for (const Ref<Transform>& child : ChildrenOf(transform)) {
        SetLocalPosY(child, localY);
        if (!isOnlyDoDirectChild) SetAllChildLocalPosY(child, localY, false);
    }
}

Vec3 LocalToScreenPos(const Ref<Transform>& transform, const Ref<Camera>& camera, Vec3 localPos) {
    return transform && camera ? camera->WorldToScreenPoint(transform->TransformPoint(localPos)) : localPos;
}

Vec3 LocalToScreenPosByMainCamera(const Ref<Transform>& transform, Vec3 localPos) {
    return LocalToScreenPos(transform, Camera::Main(), localPos);
}

void ResetLocal(const Ref<Transform>& transform) {
    SetAllLocal(transform, Vec3(0), Vec3(0), Vec3(1));
}

void SetAll(const Ref<Transform>& transform, Vec3 position, Vec3 eulerAngles, Vec3 scale) {
    if (!transform) return;
    transform->SetPosition(position);
    transform->SetRotation(FromEuler(eulerAngles));
    transform->SetLocalScale(scale);
}

void SetAllLocal(const Ref<Transform>& transform, Vec3 localPos, Vec3 localAngle, Vec3 localScale) {
    if (!transform) return;
    transform->SetLocalPosition(localPos);
    transform->SetLocalEulerAngles(localAngle);
    transform->SetLocalScale(localScale);
}

void SetScaleY(const Ref<Transform>& transform, float scaleY) {
    if (!transform) return;
    float inherited = 1;
    for (const Transform* ancestor = transform->RawParent(); ancestor; ancestor = ancestor->RawParent())
        inherited *= ancestor->LocalScale().y;
    if (inherited != 0) SetLocalScaleY(transform, scaleY / inherited);
}

}  // namespace KavriFramework::TransformExtension
