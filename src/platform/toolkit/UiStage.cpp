/*
 * Sits between the engine and the toolkit's tree. Create builds a persistent object with a camera,
 * which serves both to draw the root and to place the stage among the raycasters. Pointer events
 * arrive in screen pixels, are turned into root units by RootPoint, and go on to the pointers
 * member with the object found there. Inspect walks the same tree to report what is visible.
 */
#include "platform/toolkit/UiStage.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiDrawContext.h"
#include "platform/toolkit/UiGroup.h"
#include "platform/toolkit/UiRoot.h"
#include "platform/toolkit/UiText.h"

namespace Kiln {
namespace {

/// Over a game's own camera, and under the camera of the framework's pages.
constexpr float kCameraDepth = 1;

}  // namespace

Ref<UiStage> UiStage::Create(const Ref<UiRoot>& root) {
    const Ref<SceneObject> object = SceneObject::Create("Stage");
    object->MakePersistent();

    const Ref<Camera> camera = object->AddComponent<Camera>();
    camera->SetClearMode(CameraClear::Nothing);
    camera->SetCullingMask(0);
    camera->SetDepth(kCameraDepth);

    const Ref<UiStage> stage = object->AddComponent<UiStage>();
    stage->root = root;
    stage->camera = camera;
    return stage;
}

void UiStage::OnEnable() {
    Raycaster::OnEnable();
    SetListed(true);
}

void UiStage::OnDisable() {
    Raycaster::OnDisable();
    SetListed(false);
}

std::optional<DrawOrder> UiStage::OrderIn(const Camera* asking) const {
    // Answering for its own camera alone keeps the tree from being drawn again by other cameras.
    if (!root || !asking || asking != camera.Get()) return std::nullopt;
    return DrawOrder{};
}

void UiStage::Draw(Batcher& batcher) {
    // Bottom and top are swapped, so y grows downwards from the top left corner, as RootPoint also
    // assumes.
    batcher.SetViewProjection(glm::ortho(0.0f, root->Width(), root->Height(), 0.0f, -1000.0f, 1000.0f));
    root->Draw({.batcher = batcher});
}

Vec2 UiStage::RootPoint(const PointerEventData& eventData) const {
    // Screen positions count y from the bottom. On a screen 1000 high at half a pixel to a unit, a
    // pointer at y 900 is 200 units below the top.
    return Vec2(eventData.position.x, Screen::Size().y - eventData.position.y) / root->PixelsPerUnit();
}

void UiStage::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    // Where no object is hit the stage adds no result, which leaves the pointer to whatever lies
    // behind it.
    if (!root || !root->ObjectAt(RootPoint(eventData))) return;
    results.push_back({.object = GetSceneObject(),
                       .module = this,
                       .screenPosition = eventData.position,
                       .index = static_cast<int>(results.size())});
}

void UiStage::OnPointerDown(PointerEventData& eventData) {
    if (!root || eventData.button != PointerButton::Left) return;
    const Vec2 point = RootPoint(eventData);
    pointers.Press(eventData.pointerId, point, root->ObjectAt(point));
}

void UiStage::OnDrag(PointerEventData& eventData) {
    if (root && eventData.button == PointerButton::Left) pointers.Move(eventData.pointerId, RootPoint(eventData));
}

void UiStage::OnPointerUp(PointerEventData& eventData) {
    if (!root || eventData.button != PointerButton::Left) return;
    const Vec2 point = RootPoint(eventData);
    // A cancelled pointer, or one let go over something else, is still released, but with no
    // object under it, so that the press comes to an end.
    const bool overStage = !eventData.cancelled && eventData.pointerCurrentRaycast.object == GetSceneObject();
    pointers.Release(eventData.pointerId, point, overStage ? root->ObjectAt(point) : nullptr);
}

void UiStage::Inspect(std::vector<VisibleObject>& objects) {
    if (const Ref<UiRoot> root = UiRoot::IfCreated()) InspectChildren(*root, "Stage", root->StageBounds(), objects);
}

void UiStage::InspectChildren(const UiComponent& component, const std::string& path, Rect window,
                              std::vector<VisibleObject>& objects) {
    // The window is passed by value, so this cut applies to the component's descendants and not to
    // its siblings.
    if (component.clipping) window = window.Intersection(component.StageBounds());
    for (UiObject* child : component.children) {
        if (!child->shown || child->AlphaWithGroups() <= 0 || dynamic_cast<UiGroup*>(child)) continue;

        // A nameless child adds nothing to the path: its children appear directly under the
        // nearest named ancestor.
        const std::string childPath = child->name.empty() ? path : path + "/" + child->name;
        const auto* text = dynamic_cast<UiText*>(child);
        const Rect bounds = child->StageBounds().Intersection(window);
        if ((text || !child->name.empty()) && !bounds.IsEmpty())
            objects.push_back(
                {child->name.empty() ? path + "/text" : childPath, text ? text->PlainText() : "", bounds});
        if (const UiComponent* inner = child->AsComponent()) InspectChildren(*inner, childPath, window, objects);
    }
}

}  // namespace Kiln
