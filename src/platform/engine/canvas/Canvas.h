#pragma once

#include <string>
#include <vector>

#include "platform/engine/canvas/DrawList.h"
#include "platform/engine/canvas/UIBehaviour.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Drawable.h"

namespace Kiln {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
BOOST_DESCRIBE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera)

/// Draws the graphics of its object and all below it, in tree order. It takes taps only with a `GraphicRaycaster`.
///
/// A root canvas sets its own rectangle and pose so that it covers the screen, scaled so that `referenceSize` just
/// fits; in an overlay, world points are screen pixels. A canvas below another is drawn as part of that one, unless it
/// overrides the sorting. A disabled canvas hides everything below it.
class Canvas final : public UIBehaviour, public Drawable {
public:
    /// The root's, for a nested canvas. A camera canvas without a camera is an overlay.
    RenderMode GetRenderMode() const;
    Ref<Camera> WorldCamera() const;
    float PlaneDistance() const { return planeDistance; }
    void SetRenderMode(RenderMode value);
    void SetWorldCamera(const Ref<Camera>& value);
    void SetPlaneDistance(float value);

    /// Screen pixels in one unit.
    float ScaleFactor() const;

    /// These count for a root, and for a nested canvas that overrides the sorting.
    int SortingOrder() const { return sortingOrder; }
    const std::string& SortingLayerName() const { return sortingLayer; }
    bool OverrideSorting() const { return overrideSorting; }
    void SetSortingOrder(int value);
    void SetSortingLayerName(std::string value);
    void SetOverrideSorting(bool value);

    /// The topmost canvas, from this one upward.
    const Canvas& Root() const;
    bool IsRoot() const { return &Root() == this; }

    /// Whether it has a place of its own in the drawing order.
    bool SortsItself() const { return overrideSorting || IsRoot(); }

    /// Whether it and every canvas above it are enabled.
    bool IsShown() const;

    /// What it draws; empty unless it sorts itself. Invalid after any change of the tree.
    const DrawList& Contents();

    /// The shown canvases that sort themselves, back to front.
    static std::vector<Ref<Canvas>> AllShown();

    /// Runs the layout that is pending now, rather than before the next drawing.
    static void ForceUpdateCanvases();

    /// Asks for a layout pass. Changes of size, text and the tree do so by themselves.
    static void MarkLayoutDirty();

    std::optional<DrawOrder> OrderIn(const Camera* camera) const override;
    void Draw(Batcher& batcher) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

private:
    Canvas* ParentCanvas() const;
    Vec2 ViewSize() const;
    void CoverView();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    Vec2 referenceSize{750, 1624};  ///< Zero: one unit is one pixel.
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;

    DrawList contents;
    std::optional<std::uint64_t> contentsVersion;

    KILN_FIELDS(Canvas, Component, renderMode, worldCamera, planeDistance, referenceSize, sortingLayer, sortingOrder,
                overrideSorting)
};

/// Registers the canvas components, and joins layout to the frame and canvas objects to the inspector.
void InstallCanvasUI();

}  // namespace Kiln
