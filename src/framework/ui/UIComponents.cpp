/*
 * Registers the component types of the UI folder in a single call.
 */
#include "framework/ui/UIComponents.h"

#include "framework/ui/CircleImage.h"
#include "framework/ui/EventButtonListener.h"
#include "framework/ui/EventTriggerListener.h"
#include "framework/ui/ExtendGraphicRaycaster.h"
#include "framework/ui/GradientEffect.h"
#include "framework/ui/ImageFrameAnimate.h"
#include "framework/ui/OverrideSortingCanvas.h"
#include "framework/ui/PinchZoom.h"
#include "framework/ui/RoundConorRawImage.h"
#include "framework/ui/ScrollRectBigMap.h"
#include "framework/ui/ScrollViewAutoScroll.h"
#include "framework/ui/TextSpacing.h"
#include "framework/ui/UIDragComponent.h"

namespace KavriFramework {

void RegisterUIComponents() {
    // A new widget needs both its include and an entry in this list. `TouchListener` is absent
    // because it is only the shared base of the two listeners, and `ScreenShotTool` because its
    // `Instance` adds it to an object in code.
    RegisterComponents<CircleImage, CircleRawImage, EventButtonListener, EventTriggerListener, ExtendGraphicRaycaster,
                       GradientEffect, ImageFrameAnimate, OverrideSortingCanvas, PinchZoom, RoundConorRawImage,
                       ScrollRectBigMap, ScrollViewAutoScroll, TextSpacing, UIDragComponent>();
}

}  // namespace KavriFramework
