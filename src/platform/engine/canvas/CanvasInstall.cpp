/*
 * Registers the canvas components, ties layout to the frame and to drawing, and tells the
 * inspector what can be seen. For the inspector it walks down from each shown canvas, narrowing
 * the clip at rectangle masks and leaving out what is faded to nothing or lies outside.
 */
#include "platform/base/FrameLoop.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Dropdown.h"
#include "platform/engine/canvas/GraphicRaycaster.h"
#include "platform/engine/canvas/InputField.h"
#include "platform/engine/canvas/Mask.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/ScrollRect.h"
#include "platform/engine/canvas/Toggle.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/scene/Screen.h"
#include "platform/engine/text/Fonts.h"

namespace Kiln {
namespace {

template <class T>
T* Enabled(const SceneObject& object) {
    T* component = object.RawComponent<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

/// Lists `object` and what its canvas draws below it, each with the part of its rectangle that is inside `clip`.
void ListVisible(const SceneObject& object, const Ref<Camera>& camera, Rect clip, std::vector<VisibleObject>& visible) {
    // Opacities multiply downward, so a group at zero hides the whole branch.
    if (const auto* group = Enabled<CanvasGroup>(object); group && group->Alpha() <= 0) return;
    if (auto* rect = object.RawComponent<RectTransform>()) {
        const Rect shown = rect->ScreenBounds(camera).Intersection(clip);
        Text* label = Enabled<Text>(object);
        // A label faded to zero is not listed itself, but its children are still visited.
        if (!shown.IsEmpty() && (!label || label->Alpha() > 0)) {
            // Turns the vertical axis over, to count from the top: on a screen 1000 high, a
            // rectangle from 100 to 150 gets y = 850.
            visible.push_back({object.HierarchyPath(),
                               label ? label->Block().PlainText() : "",
                               {shown.x, Screen::Size().y - shown.Max().y, shown.width, shown.height}});
        }
        // `clip` is this call's own copy, so the mask narrows it for the children but not for
        // siblings.
        if (Enabled<RectMask>(object)) clip = shown;
    }
    for (const Transform* child : object.RawTransform().Children()) {
        if (DrawList::BelongsToParentCanvas(child->Host())) ListVisible(child->Host(), camera, clip, visible);
    }
}

void ListCanvasObjects(std::vector<VisibleObject>& visible) {
    // Pending layout runs first, or the rectangles listed could be out of date.
    Canvas::ForceUpdateCanvases();
    for (const Ref<Canvas>& canvas : Canvas::AllShown()) {
        const Ref<Camera> camera = canvas->WorldCamera();
        if (camera && !camera->IsActiveAndEnabled()) continue;
        // The walk starts at the canvas's object and would miss groups above it.
        if (CanvasGroup::CombinedAlpha(&canvas->Host().RawTransform()) <= 0) continue;
        ListVisible(canvas->Host(), camera, Rect::FromCorners({}, Screen::Size()), visible);
    }
}

}  // namespace

void InstallCanvasUI() {
    RegisterComponents<RectTransform, Canvas, CanvasGroup, GraphicRaycaster, RectMask, Mask, Image, RawImage, Text,
                       Button, Toggle, Slider, Scrollbar, ScrollRect, Dropdown, InputField, ContentSizeFitter,
                       IgnoreLayout, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup>();
    FrameLoop::On(FramePhase::Layout).Add(&Canvas::ForceUpdateCanvases);
    // Catches what changed after the layout phase; with no request pending, no pass runs.
    Graphics::BeforeDraw().Add(&Canvas::ForceUpdateCanvases);
    Fonts::Changed().Add(&Canvas::MarkLayoutDirty);
    Inspector::AddSource(&ListCanvasObjects);
}

}  // namespace Kiln
