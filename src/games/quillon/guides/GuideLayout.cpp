#include "games/quillon/guides/GuideLayout.h"

#include <algorithm>

namespace QuillonApp::GuideLayout {
namespace {

constexpr float kTileRadius = 18;
constexpr float kScreenMargin = 16;

/// The arrow keeps this far from the bubble's ends.
constexpr float kArrowMargin = 48;

}  // namespace

Rect BoundsOf(const Ref<UiObject>& object) {
    const Vec3 corner = object->DisplayPosition();
    return {corner.x, -corner.y, object->Width(), object->Height()};
}

Rect CutTiles(const Ref<UiComponent>& hole, Vec2 corner, const std::vector<Vec2>& tiles) {
    hole->SetPosition(corner);
    hole->SetVisible(true);
    hole->RemoveChildren(true);

    const Vec2 half = hole->Size() / 2.0f;
    Rect bounds = BoundsOf(hole);
    for (const Vec2& tile : tiles) {
        const Ref<UiGraph> shape = New<UiGraph>();
        shape->SetShape({.fill = Color::White(), .radii = Vec4(kTileRadius)});
        shape->SetSize(hole->Size());
        shape->SetPosition(tile - half - corner);
        hole->AddChild(shape);
        bounds = bounds.Union(Rect::FromCorners(tile - half, tile + half));
    }
    return bounds;
}

float KeepOnScreen(const Ref<UiComponent>& tip, float x) {
    return std::max(std::min(x, UiRoot::Get()->Width() - kScreenMargin - tip->Width()), kScreenMargin);
}

void PlaceTip(const Ref<UiComponent>& tip, float x, Rect target, float pointAtX, float ceiling) {
    const Vec2 size = tip->Size();
    x = std::max(std::min(x, pointAtX - kArrowMargin), pointAtX + kArrowMargin - size.x);
    x = KeepOnScreen(tip, x);
    const bool below = target.y - size.y < ceiling;
    tip->SetPosition({x, below ? target.Max().y : target.y - size.y});
    PointArrowAt(tip, pointAtX, below);
}

void PointArrowAt(const Ref<UiComponent>& tip, float x, bool up) {
    tip->GetController("below")->Select(up);
    const float inTip = std::clamp(x - tip->X(), kArrowMargin, tip->Width() - kArrowMargin);
    for (const char* name : {"start_left", "start_right", "start_up"}) {
        const Ref<UiObject> arrow = tip->GetChild(name);
        arrow->SetX(arrow->X() + inTip - BoundsOf(arrow).Center().x);
    }
}

}  // namespace QuillonApp::GuideLayout
