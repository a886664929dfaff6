#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/RectTransform.h"

namespace KavriFramework::RectTranformExtension {

/// Changes the pivot without moving the rectangle on the screen.
void SetPivot(const Ref<RectTransform>& rectTransform, Vec2 pivot);

}  // namespace KavriFramework::RectTranformExtension
