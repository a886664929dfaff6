/*
 * Builds the mesh of a sprite or a plain rectangle in one of three shapes: a single quad, border
 * slices, or a partial fill. OnPopulateMesh chooses the shape, and the fills cut the rectangle and
 * the texture area by the same fractions, so the picture is uncovered rather than squeezed. The
 * override sprite, when set, decides texture, borders and proportions alike.
 */
#include "platform/engine/canvas/Image.h"

#include <algorithm>
#include <cmath>

namespace Kiln {
namespace {

/// The part of `whole` that `fractions` names.
Rect PartOf(const Rect& whole, const Rect& fractions) {
    // For example, fractions {0.25, 0, 0.5, 1} of {100, 0, 200, 50} give {150, 0, 100, 50}.
    const Vec2 min = whole.Min() + whole.Size() * fractions.Min();
    return {min.x, min.y, whole.width * fractions.width, whole.height * fractions.height};
}

/// Where the unit square's edge is met from its centre, `turns` clockwise from the bottom.
Vec2 EdgePoint(float turns) {
    const float angle = glm::radians(360 * turns);
    const Vec2 direction(-std::sin(angle), -std::cos(angle));
    // Dividing by the larger component pushes the direction from the circle out to the square. 0
    // turns give (0.5, 0), an eighth gives the corner (0, 0) and a quarter gives (0, 0.5).
    return 0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

}  // namespace

void Image::SetFillAmount(float value) {
    SetMeshProperty(fillAmount, std::clamp(value, 0.0f, 1.0f));
}

void Image::OnPopulateMesh(VertexList& vertices) {
    const Ref<Sprite> shown = ShownSprite();
    // Filled wins over borders, which are then stretched with the rest. Sliced without borders
    // falls through to the plain quad, as Auto does.
    if (type == ImageType::Filled) {
        fillMethod == FillMethod::Radial360 ? AddRadialFill(vertices) : AddLinearFill(vertices);
    } else if (type != ImageType::Simple && shown && shown->Border() != SpriteBorder()) {
        AddSlices(vertices, *shown);
    } else {
        AddQuad(vertices, DrawnRect(), Uv(), VertexColor());
    }
}

Texture* Image::MainTexture() {
    const Ref<Sprite> shown = ShownSprite();
    return shown ? shown->GetTexture().Get() : nullptr;
}

Rect Image::Uv() const {
    const Ref<Sprite> shown = ShownSprite();
    return shown ? shown->Uv() : Rect{0, 0, 1, 1};
}

Rect Image::DrawnRect() {
    const Rect rect = GetRectTransform()->GetRect();
    const Ref<Sprite> shown = ShownSprite();
    // The empty sizes are sorted out here, before the division below.
    if (!preserveAspect || !shown || shown->GetRect().IsEmpty() || rect.IsEmpty()) return rect;
    const Vec2 ratio = rect.Size() / shown->Size();
    const Vec2 size = shown->Size() * std::min(ratio.x, ratio.y);
    // The pivot is the origin of local space, so the picture shrinks towards it. A square sprite
    // of 50 in a rectangle of 200 by 100 is scaled by 2 to 100 by 100, and a central pivot puts
    // its minimum at (-50, -50).
    const Vec2 min = -GetRectTransform()->Pivot() * size;
    return Rect::FromCorners(min, min + size);
}

void Image::AddSlices(VertexList& vertices, const Sprite& shown) {
    const Rect rect = GetRectTransform()->GetRect();
    if (rect.IsEmpty()) return;
    VertexList quads;
    shown.AppendSliced(quads, rect, borderScale);
    for (Vertex& vertex : quads) vertex.color = VertexColor();
    // The sprite delivers four vertices a quad, and the mesh needs six: nine quads turn from 36
    // vertices into 54.
    for (std::size_t first = 0; first + 3 < quads.size(); first += 4) {
        AddQuad(vertices, {quads[first], quads[first + 1], quads[first + 2], quads[first + 3]});
    }
}

void Image::AddLinearFill(VertexList& vertices) {
    // From the far side the part starts where the rest ends: an amount of 0.3 covers 0.7 to 1.
    const float start = fillOrigin == 1 ? 1 - fillAmount : 0;
    const Rect part =
        fillMethod == FillMethod::Horizontal ? Rect{start, 0, fillAmount, 1} : Rect{0, start, 1, fillAmount};
    AddQuad(vertices, PartOf(DrawnRect(), part), PartOf(Uv(), part), VertexColor());
}

void Image::AddRadialFill(VertexList& vertices) {
    constexpr int kOctants = 8;  // Each ends at a corner or in the middle of a side, so one triangle covers it.
    const Rect rect = DrawnRect();
    const Rect uv = Uv();
    // Origins count anticlockwise from the bottom while turns run clockwise, hence the minus:
    // origin 1 is -0.25 turns, the right side.
    const float origin = -0.25f * static_cast<float>(fillOrigin);
    for (int octant = 0; octant < kOctants; ++octant) {
        const float from = static_cast<float>(octant) / kOctants;
        if (from >= fillAmount) break;
        // The last triangle is cut short. An amount of 0.3 gives two full octants and a third from
        // 0.25 to 0.3; an amount of 0 gives none.
        const float to = std::min(from + 1.0f / kOctants, fillAmount);
        for (const Vec2 at : {Vec2(0.5f), EdgePoint(origin + from), EdgePoint(origin + to)}) {
            vertices.push_back({Vec3(rect.Min() + rect.Size() * at, 0), uv.Min() + uv.Size() * at, VertexColor()});
        }
    }
}

}  // namespace Kiln
