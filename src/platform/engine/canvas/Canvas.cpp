/*
 * Fits root canvases to their view, runs layout until it settles, and puts canvases in drawing
 * order. Enabled canvases are listed in a state shared across the module, which also counts
 * changes of grouping. That count and the scene's structure version form the tree version: when it
 * moves, cached draw lists are rebuilt and a layout is due. `ForceUpdateCanvases` fits the
 * canvases first, because controllers work from their sizes, then runs the passes and the
 * completion steps.
 */
#include "platform/engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Layout.h"
#include "platform/engine/scene/Scenes.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

/// Controllers that keep resizing one another are left as they are after this many passes.
constexpr int kMaxLayoutPasses = 8;

struct CanvasState {
    std::vector<Ref<Canvas>> enabled;
    std::uint64_t groupingChanges = 0;  ///< Of which canvas draws which objects.
    std::uint64_t laidOutVersion = 0;
    bool layoutDirty = false;
    bool layingOut = false;
};

PerModule<CanvasState> state;

std::uint64_t TreeVersion() {
    return Scenes::StructureVersion() + state->groupingChanges;
}

bool TakeLayoutRequest() {
    const bool treeChanged = std::exchange(state->laidOutVersion, TreeVersion()) != TreeVersion();
    // The exchange stands left of `||` so that the flag is cleared even when the tree has changed;
    // otherwise it would cost one more pass.
    return std::exchange(state->layoutDirty, false) || treeChanged;
}

void ForEachController(void (LayoutController::*step)()) {
    // Collected before any step runs, because a step may change the tree and so invalidate the
    // lists. Each controller is checked again below, as an earlier step may have disabled it.
    std::vector<Ref<LayoutController>> controllers;
    for (const Ref<Canvas>& canvas : state->enabled) {
        const auto listed = canvas->Contents().Controllers();
        controllers.insert(controllers.end(), listed.begin(), listed.end());
    }
    for (const Ref<LayoutController>& controller : controllers) {
        if (controller && controller->IsActiveAndEnabled()) Guard("Layout", [&] { (*controller.*step)(); });
    }
}

bool RunLayoutPasses() {
    int passes = 0;
    // The request is taken before the limit is tested, so one still pending after the eighth pass
    // is dropped and does not start the next frame's layout.
    for (; TakeLayoutRequest() && passes < kMaxLayoutPasses; ++passes) {
        ForEachController(&LayoutController::ApplyLayout);
    }
    return passes > 0;
}

/// The height, in world units, that the camera sees at that distance.
float ViewHeight(const Camera& camera, float distance) {
    if (camera.IsOrthographic()) return 2 * camera.OrthographicSize();
    // For a field of view of 60 degrees at distance 100 this is 2 * 100 * tan(30°), about 115.5.
    return 2 * distance * std::tan(glm::radians(camera.FieldOfView()) / 2);
}

}  // namespace

RenderMode Canvas::GetRenderMode() const {
    return WorldCamera() ? RenderMode::ScreenSpaceCamera : RenderMode::ScreenSpaceOverlay;
}

Ref<Camera> Canvas::WorldCamera() const {
    const Canvas& root = Root();
    return root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
}

void Canvas::SetRenderMode(RenderMode value) {
    SetVisibleValue(renderMode, value);
    CoverView();
}

void Canvas::SetWorldCamera(const Ref<Camera>& value) {
    SetVisibleValue(worldCamera, value);
    CoverView();
}

void Canvas::SetPlaneDistance(float value) {
    SetVisibleValue(planeDistance, value);
    CoverView();
}

float Canvas::ScaleFactor() const {
    const Vec2 reference = Root().referenceSize;
    if (reference.x <= 0 || reference.y <= 0) return 1;
    const Vec2 ratio = ViewSize() / reference;
    // The smaller ratio lets the whole reference fit: for 750 x 1624 on a view of 1500 x 1624 the
    // ratios are 2 and 1, so the factor is 1 and the canvas becomes 1500 units wide.
    return std::min(ratio.x, ratio.y);
}

void Canvas::SetSortingOrder(int value) {
    SetVisibleValue(sortingOrder, value);
}

void Canvas::SetSortingLayerName(std::string value) {
    SetVisibleValue(sortingLayer, std::move(value));
}

void Canvas::SetOverrideSorting(bool value) {
    SetVisibleValue(overrideSorting, value);
    // The objects move to another canvas's list although the scene's structure is the same, so the
    // cached lists must be told.
    ++state->groupingChanges;
}

const Canvas& Canvas::Root() const {
    const Canvas* parent = ParentCanvas();
    return parent ? parent->Root() : *this;
}

bool Canvas::IsShown() const {
    const Canvas* parent = ParentCanvas();
    return IsActiveAndEnabled() && (!parent || parent->IsShown());
}

const DrawList& Canvas::Contents() {
    if (contentsVersion != TreeVersion()) {
        contents.Clear();
        if (IsShown() && SortsItself()) contents.Rebuild(*this);
        contentsVersion = TreeVersion();
    }
    return contents;
}

std::vector<Ref<Canvas>> Canvas::AllShown() {
    std::vector<Ref<Canvas>> shown = state->enabled;
    std::erase_if(shown, [](const Ref<Canvas>& canvas) { return !canvas->IsShown() || !canvas->SortsItself(); });
    // Overlays count as infinitely deep and so come after every camera's canvases; equal ones keep
    // the order in which they were enabled.
    std::ranges::stable_sort(shown, {}, [](const Ref<Canvas>& canvas) {
        const Camera* camera = canvas->WorldCamera().Get();
        return std::tuple(camera ? camera->Depth() : INFINITY, canvas->OrderIn(camera));
    });
    return shown;
}

void Canvas::ForceUpdateCanvases() {
    // A controller may call this from within a pass; the outer call then picks up whatever it
    // requested.
    if (state->layingOut) return;
    state->layingOut = true;
    // By index: a canvas that changes size may enable or disable another.
    for (std::size_t index = 0; index < state->enabled.size(); ++index) state->enabled[index]->CoverView();
    if (RunLayoutPasses()) {
        ForEachController(&LayoutController::OnLayoutComplete);
        // Completion steps may ask for layout again, which gets one more round; what the second
        // round's steps request waits for the next call.
        if (RunLayoutPasses()) ForEachController(&LayoutController::OnLayoutComplete);
    }
    state->layingOut = false;
}

void Canvas::MarkLayoutDirty() {
    state->layoutDirty = true;
}

std::optional<DrawOrder> Canvas::OrderIn(const Camera* camera) const {
    if (WorldCamera().Get() != camera || !SortsItself()) return std::nullopt;
    return DrawOrder{.sortingLayer = SortingLayerValue(sortingLayer),
                     .sortingOrder = sortingOrder,
                     .nearness = camera ? -Root().planeDistance : 0};
}

void Canvas::Draw(Batcher& batcher) {
    // Starts at the parent: groups above the canvas are multiplied in here, while one on its own
    // object is not part of this product.
    const float alpha = CanvasGroup::CombinedAlpha(Host().RawTransform().RawParent());
    Contents().Draw(batcher, {.tint = Color::White().WithAlpha(alpha)});
}

void Canvas::OnCreate() {
    UIBehaviour::OnCreate();
    CoverView();
}

void Canvas::OnEnable() {
    state->enabled.emplace_back(this);
    SetListed(true);
}

void Canvas::OnDisable() {
    std::erase(state->enabled, Ref(this));
    SetListed(false);
}

void Canvas::OnParentChanged() {
    if (IsActiveAndEnabled()) CoverView();
}

Canvas* Canvas::ParentCanvas() const {
    const Transform* parent = Host().RawTransform().RawParent();
    return parent ? parent->GetComponentInParent<Canvas>().Get() : nullptr;
}

Vec2 Canvas::ViewSize() const {
    const Ref<Camera> camera = WorldCamera();
    // At least one pixel each way, so that the scale and the divisions by it never meet a zero.
    return glm::max(camera ? camera->PixelRect().Size() : Screen::Size(), Vec2(1));
}

void Canvas::CoverView() {
    if (!IsRoot()) return;
    const Vec2 size = ViewSize() / ScaleFactor();
    const Ref<RectTransform> rect = GetRectTransform();
    // The position set below is the middle of the view, so the pivot has to be the centre.
    if (rect->Pivot() != Vec2(0.5f)) rect->SetPivot(Vec2(0.5f));
    rect->SetSize(size);

    Vec3 position(ViewSize() / 2.0f, 0);
    Quat rotation = kNoRotation;
    Vec3 scale(ScaleFactor());
    if (const Ref<Camera> camera = WorldCamera()) {
        const Transform& eye = camera->Host().RawTransform();
        position = eye.Position() + eye.Forward() * planeDistance;
        rotation = eye.Rotation();
        // Makes the canvas as tall as the view at that distance: 115.5 world units over 1624
        // canvas units give a scale of about 0.071.
        scale = Vec3(ViewHeight(*camera, planeDistance) / size.y);
    }
    Transform& transform = Host().RawTransform();
    // A root canvas may still have a parent without a canvas, whose scale is divided out; the
    // floor avoids division by zero.
    if (const Transform* parent = transform.RawParent()) scale /= glm::max(glm::abs(parent->LossyScale()), Vec3(1e-6f));
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    transform.SetLocalScale(scale);
}

}  // namespace Kiln
