#include "games/quillon/guides/GuideLayout.h"

#include <algorithm>
#include <array>

namespace QuillonApp::GuideLayout {
namespace {

constexpr float kTileRadius = 18;
constexpr float kScreenMargin = 16;

/// Each tail, and how near its point may come to the bubble's left and right ends, so that its base keeps to the
/// straight edge between the rounded corners.
struct Tail {
    const char* name;
    float reach;  ///< From its x to its point.
    float fromLeft, fromRight;
};
constexpr std::array kTails{
    Tail{"start_left", 0, 20, 74},
    Tail{"start_right", kRightTailReach, 74, 20},
    Tail{"start_up", 0, 50, 50},
};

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

void KeepOnScreen(const Ref<UiComponent>& tip) {
    const Rect box = BoundsOf(tip);
    const float least = kScreenMargin - box.x;
    const float most = UiRoot::Get()->Width() - kScreenMargin - box.Max().x;
    tip->SetX(tip->X() + std::max(std::min(0.0f, most), least));
}

void PointArrowAt(const Ref<UiComponent>& tip, float x, bool up) {
    tip->GetController("below")->Select(up);
    const Rect box = BoundsOf(tip);
    for (const Tail& tail : kTails) {
        const float point = std::clamp(x - box.x, tail.fromLeft, box.width - tail.fromRight);
        tip->GetChild(tail.name)->SetX(point - tail.reach);
    }
}

}  // namespace QuillonApp::GuideLayout
