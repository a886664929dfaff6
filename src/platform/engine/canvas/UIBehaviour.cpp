/*
 * Gives canvas components their rectangle, their canvas's scale and a search for descendants by
 * name.
 */
#include "platform/engine/canvas/UIBehaviour.h"

#include <deque>

#include "platform/engine/canvas/Canvas.h"

namespace Kiln {

Ref<RectTransform> UIBehaviour::GetRectTransform() {
    // The cached reference also ensures that the resize handler is added just once while it holds.
    if (!rectTransform) {
        rectTransform = Host().GetOrAddComponent<RectTransform>();
        rectTransform->GetRect();
        rectTransform->onResized.Add({this, &UIBehaviour::OnRectChanged});
    }
    return rectTransform;
}

float UIBehaviour::CanvasScaleFactor() const {
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1;
}

void UIBehaviour::OnCreate() {
    GetRectTransform();
}

Ref<SceneObject> UIBehaviour::FindDescendant(std::string_view name) const {
    // Searches level by level, so a child wins over a grandchild of the same name, and among
    // equals the earlier in the queue. The starting object's own name is not compared.
    for (std::deque<const Transform*> open{&Host().RawTransform()}; !open.empty(); open.pop_front()) {
        for (const Transform* child : open.front()->Children()) {
            if (child->Name() == name) return child->GetSceneObject();
            open.push_back(child);
        }
    }
    return nullptr;
}

}  // namespace Kiln
