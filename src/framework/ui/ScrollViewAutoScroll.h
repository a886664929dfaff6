#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/ScrollRect.h"

namespace KavriFramework {

/// Scrolls a vertical list to one of its items. By default it works on its own object's scroll area.
class ScrollViewAutoScroll final : public Component {
public:
    void MoveTo(const Ref<SceneObject>& selectedObject, int index);

    /// Whether the viewport holds the world position of that child of the content, taken as a screen point of the
    /// main camera. False when there is no such child.
    bool IsView(int index) const;

    void OnCreate() override;

    Ref<Kiln::ScrollRect> ScrollRect;
    Ref<RectTransform> Content;
    int CurIndex = 0;  ///< The last index moved to.

    KILN_FIELDS(ScrollViewAutoScroll, Component, ScrollRect, Content)
};

}  // namespace KavriFramework
