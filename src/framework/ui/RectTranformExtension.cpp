/*
 * Makes up for a pivot change by an opposite shift of the local position, scaled and rotated like
 * the rectangle.
 */
#include "framework/ui/RectTranformExtension.h"

namespace KavriFramework::RectTranformExtension {

void SetPivot(const Ref<RectTransform>& rectTransform, Vec2 pivot) {
    const Ref<Transform> transform = rectTransform->GetTransform();
    const Vec3 offset(rectTransform->Size() * (rectTransform->Pivot() - pivot), 0);
    // Unrotated at scale 1, width 100 and pivot x 0 to 0.5 move the position by +50.
    const Vec3 position = transform->LocalPosition() - transform->LocalRotation() * (transform->LocalScale() * offset);
    rectTransform->SetPivot(pivot);
    transform->SetLocalPosition(position);
}

}  // namespace KavriFramework::RectTranformExtension
