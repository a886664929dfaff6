/*
 * Finds the graphics of a canvas under a screen point and reports them as hits. Raycast lets
 * VisitGraphicsAt filter the canvas's graphics from front to back, and AppendHit drops reversed
 * ones and works out the distance. The canvas comes from the same object and supplies the camera;
 * without a camera, screen coordinates are used directly and the distance stays 0.
 */
#include "platform/engine/canvas/GraphicRaycaster.h"

#include <cmath>

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

bool IsInView(Vec2 screenPoint, const Ref<Camera>& camera) {
    if (camera && !camera->IsActiveAndEnabled()) return false;
    const Vec2 relative = camera ? camera->ScreenToViewportPoint(screenPoint) : screenPoint / Screen::Size();
    // Clamping changes a point outside 0..1, so equality means inside, edges included. On a screen
    // of 1000 by 500, the point (1200, 250) gives (1.2, 0.5), which is clamped to (1, 0.5) and
    // fails.
    return relative == glm::clamp(relative, 0.0f, 1.0f);
}

bool IsHit(Graphic& graphic, Vec2 screenPoint, const Ref<Camera>& camera) {
    if (!graphic.IsRaycastTarget() || !graphic.IsActiveAndEnabled()) return false;
    if (!graphic.GetRectTransform()->ContainsScreenPoint(screenPoint, camera)) return false;
    // Judges the depth of the graphic's own position, not of the point that was hit.
    if (camera && camera->WorldToScreenPoint(graphic.GetTransform()->Position()).z > camera->FarClip()) return false;
    // Last, because it climbs the whole tree above the graphic.
    return graphic.Raycast(screenPoint, camera);
}

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    VisitGraphicsAt(eventData.position, [&](Graphic& graphic, int depth) {
        AppendHit(graphic, depth, eventData.position, resultAppendList);
        return true;
    });
}

Ref<Camera> GraphicRaycaster::EventCamera() {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    return canvas ? canvas->WorldCamera() : nullptr;
}

void GraphicRaycaster::VisitGraphicsAt(Vec2 screenPoint, FunctionRef<bool(Graphic&, int)> visit) {
    // Comes before the list is read, so that pending canvas changes are in it.
    Canvas::ForceUpdateCanvases();
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    const Ref<Camera> camera = EventCamera();
    if (!canvas || !IsInView(screenPoint, camera)) return;
    const auto graphics = canvas->Contents().Graphics();
    // The list runs back to front, so counting down gives the front graphic first. An empty list
    // starts at -1 and visits nothing.
    for (int depth = static_cast<int>(graphics.size()) - 1; depth >= 0; --depth) {
        if (IsHit(*graphics[depth], screenPoint, camera) && !visit(*graphics[depth], depth)) return;
    }
}

void GraphicRaycaster::AppendHit(Graphic& graphic, int depth, Vec2 screenPoint,
                                 std::vector<RaycastResult>& resultAppendList) {
    const Ref<Camera> camera = EventCamera();
    const Transform& place = graphic.Host().RawTransform();
    const Vec3 forward = place.Forward();
    const Vec3 viewForward = camera ? camera->GetTransform()->Forward() : Vec3(0, 0, 1);
    // A graphic seen exactly edge-on gives 0 and is dropped too.
    if (ignoreReversedGraphics && glm::dot(viewForward, forward) <= 0) return;

    float distance = 0;
    if (camera) {
        // Where the ray meets the graphic's plane. For a plane 10 ahead that faces along z and a
        // ray direction of (0, 0.6, 0.8), this is 10 / 0.8 = 12.5.
        distance = glm::dot(forward, place.Position() - camera->GetTransform()->Position()) /
                   glm::dot(forward, camera->ScreenPointToRay(screenPoint).direction);
        // Negative means behind the camera; a ray parallel to the plane divides by zero and is not
        // finite.
        if (distance < 0 || !std::isfinite(distance)) return;
    }
    // Needs a canvas on this object; VisitGraphicsAt has already stopped without one.
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    resultAppendList.push_back({.object = graphic.GetSceneObject(),
                                .module = this,
                                .distance = distance,
                                .screenPosition = screenPoint,
                                .index = static_cast<int>(resultAppendList.size()),
                                .depth = depth,
                                .sortingLayer = SortingLayerValue(canvas->SortingLayerName()),
                                .sortingOrder = canvas->SortingOrder()});
}

}  // namespace Kiln
