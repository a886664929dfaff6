/*
 * Scrolls by setting the content's local position directly, in one step without animation, and
 * tests whether an item is in view. `ScrollRect` and `Content` must be set before either is used.
 */
#include "framework/ui/ScrollViewAutoScroll.h"

#include <cmath>

#include "platform/engine/render/Camera.h"

namespace KavriFramework {
namespace {

constexpr float kRoomAboveItem = 15;

}  // namespace

void ScrollViewAutoScroll::MoveTo(const Ref<SceneObject>& selectedObject, int index) {
    CurIndex = index;
    const float itemY = selectedObject->GetTransform()->LocalPosition().y;
    // An item at y -200 puts the content at |-200 + 15| = 185, which leaves 15 units above it.
    Content->GetTransform()->SetLocalPosition({Content->AnchoredPosition().x, std::abs(itemY + kRoomAboveItem), 0});
}

bool ScrollViewAutoScroll::IsView(int index) const {
    const Ref<Transform> items = Content->GetTransform();
    if (index < 0 || index >= items->ChildCount()) return false;
    return ScrollRect->viewport->ContainsScreenPoint(items->Child(index)->Position(), Camera::Main());
}

void ScrollViewAutoScroll::OnCreate() {
    if (!ScrollRect) ScrollRect = GetComponent<Kiln::ScrollRect>();
    // Relies on the line before, which may just have found the scroll area.
    if (!Content && ScrollRect) Content = ScrollRect->content;
}

}  // namespace KavriFramework
