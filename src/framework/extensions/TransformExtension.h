#pragma once

#include "framework/Framework.h"
#include "platform/base/Delegate.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
class Camera;
class RectTransform;
}  // namespace Kiln

/// Each of these does nothing, or gives a neutral result, for an empty or dead transform. Main thread only.
namespace KavriFramework::TransformExtension {

/// Keeps the world pose, but for the local values that are asked to stay.
void SetParent(const Ref<Transform>& transform, const Ref<Transform>& parent, bool isStayLocalScale,
               bool isStayLocalAngle);
Ref<Kiln::RectTransform> RectTransform(const Ref<Transform>& transform);

/// Among the direct children. Finding none is an error line.
Ref<Transform> FindIgnoreCase(const Ref<Transform>& transform, std::string_view name, bool isTrim = true);
Ref<Transform> FindWithTag(const Ref<Transform>& transform, std::string_view tag);
/// The names from the root down, joined by backslashes; with `isGetIndex`, each after its sibling index.
std::string GetScenePathStr(const Ref<Transform>& transform, bool isGetIndex = false);

/// Of itself and every descendant, wherever `condition` (if any) holds.
void SetAllChildLayer(const Ref<Transform>& transform, int layer,
                      const Delegate<bool(const Ref<Transform>&)>& condition = {});
void SetAllChildIsActive(const Ref<Transform>& transform, bool isActive, bool isContainSelf = false);
/// Destroys the children at once.
void ClearChild(const Ref<Transform>& transform);
bool IsAllChildIsInvisible(const Ref<Transform>& transform);
void SetAllChildLocalPosY(const Ref<Transform>& transform, float localY, bool isOnlyDoDirectChild);

/// `localPos` itself when there is no camera.
Vec3 LocalToScreenPos(const Ref<Transform>& transform, const Ref<Camera>& camera, Vec3 localPos);
Vec3 LocalToScreenPosByMainCamera(const Ref<Transform>& transform, Vec3 localPos);

void ResetLocal(const Ref<Transform>& transform);
/// The position and the angles are the world's; the scale is local.
void SetAll(const Ref<Transform>& transform, Vec3 position, Vec3 eulerAngles, Vec3 scale);
void SetAllLocal(const Ref<Transform>& transform, Vec3 localPos, Vec3 localAngle, Vec3 localScale);
/// Sets the Y scale in the world. Nothing happens under an ancestor whose Y scale is 0.
void SetScaleY(const Ref<Transform>& transform, float scaleY);

// Setters replace the named axes and keep the others; movers add to them.

void SetPosX(const Ref<Transform>& transform, float x);
void SetPosY(const Ref<Transform>& transform, float y);
void SetPosZ(const Ref<Transform>& transform, float z);
void SetPosXY(const Ref<Transform>& transform, float x, float y);
void SetPosXZ(const Ref<Transform>& transform, float x, float z);
void SetPosYZ(const Ref<Transform>& transform, float y, float z);
void SetPosXZ(const Ref<Transform>& transform, Vec2 xz);
void MovePosX(const Ref<Transform>& transform, float dx);
void MovePosY(const Ref<Transform>& transform, float dy);
void MovePosZ(const Ref<Transform>& transform, float dz);
void MovePosXZ(const Ref<Transform>& transform, float dx, float dz);
void MovePosXZ(const Ref<Transform>& transform, Vec2 xz);

void SetLocalPosX(const Ref<Transform>& transform, float x);
void SetLocalPosY(const Ref<Transform>& transform, float y);
void SetLocalPosZ(const Ref<Transform>& transform, float z);
void SetLocalPosXY(const Ref<Transform>& transform, float x, float y);
void SetLocalPosXZ(const Ref<Transform>& transform, float x, float z);
void SetLocalPosYZ(const Ref<Transform>& transform, float y, float z);
void MoveLocalPosX(const Ref<Transform>& transform, float dx);
void MoveLocalPosY(const Ref<Transform>& transform, float dy);
void MoveLocalPosZ(const Ref<Transform>& transform, float dz);
void MoveLocalPosXZ(const Ref<Transform>& transform, float dx, float dz);

void SetAngleX(const Ref<Transform>& transform, float x);
void SetAngleY(const Ref<Transform>& transform, float y);
void SetAngleZ(const Ref<Transform>& transform, float z);
void SetAngleXY(const Ref<Transform>& transform, float x, float y);
void SetAngleXZ(const Ref<Transform>& transform, float x, float z);
void SetAngleYZ(const Ref<Transform>& transform, float y, float z);
void SetAngleXY(const Ref<Transform>& transform, float both);
void SetAngleXZ(const Ref<Transform>& transform, float both);
void SetAngleYZ(const Ref<Transform>& transform, float both);

void SetLocalAngleX(const Ref<Transform>& transform, float x);
void SetLocalAngleY(const Ref<Transform>& transform, float y);
void SetLocalAngleZ(const Ref<Transform>& transform, float z);
void SetLocalAngleXZ(const Ref<Transform>& transform, float x, float z);
void SetLocalAngleXZ(const Ref<Transform>& transform, float both);

void SetLocalScaleX(const Ref<Transform>& transform, float x);
void SetLocalScaleY(const Ref<Transform>& transform, float y);
void SetLocalScaleZ(const Ref<Transform>& transform, float z);
void SetLocalScaleXY(const Ref<Transform>& transform, float x, float y);
void SetLocalScaleXZ(const Ref<Transform>& transform, float x, float z);
void SetLocalScaleYZ(const Ref<Transform>& transform, float y, float z);
void SetLocalScaleXY(const Ref<Transform>& transform, float both);
void SetLocalScaleXZ(const Ref<Transform>& transform, float both);

}  // namespace KavriFramework::TransformExtension
