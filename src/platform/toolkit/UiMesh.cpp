/*
 * Turns shapes and pictures into triangle lists by tracing a rounded rectangle at several insets
 * and joining the outlines. A fan fills the innermost outline and bands connect each outline to
 * the next; a band that ends in a transparent outline gives a soft edge. Shadow, fill and stroke
 * are appended in that order, so that later ones cover earlier ones. Stretched pictures without
 * rounding skip the outlines and become a grid of up to nine quads.
 */
#include "platform/toolkit/UiMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/base/FunctionRef.h"

namespace Kiln::UiMesh {
namespace {

// Soft edges run from this far inside the true edge to this far outside.
constexpr float kHalfFeather = 0.5f;

/// How a shadow thins out, at even steps from inside its shape's edge to outside.
constexpr std::array kShadowFalloff{1.0f, 0.85f, 0.5f, 0.15f, 0.0f};

using Outline = std::vector<Vertex>;
using Shade = FunctionRef<Vertex(Vec2)>;

Vertex Plain(Vec2 point, Color color) {
    return {{point, 0}, {0, 0}, Color32::From(color)};
}

/// Outlines of one rounded rectangle. All have the same number of points, so any two can be joined into a band.
class RoundedRect {
public:
    // Radii are cut to half the shorter side, so arcs cannot overlap: a radius of 15 in a 40 x 20
    // box becomes 10.
    RoundedRect(const Rect& rect, Vec4 radii)
        : rect(rect), limit(std::min(rect.width, rect.height) / 2), radii(glm::min(radii, Vec4(limit))) {}

    bool IsSharp() const { return radii == Vec4(0); }
    void RoundAtLeast(float radius) { radii = glm::max(radii, Vec4(std::min(radius, limit))); }

    // Walks the corners from the top left, clockwise with y pointing down. A positive inset goes
    // inwards, a negative one outwards, and the cap makes a deep inset collapse instead of turning
    // inside out.
    Outline Trace(float inset, Shade shade) const {
        static constexpr std::array<Vec2, 4> kSides{Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}};
        inset = std::min(inset, limit);
        Outline outline;
        for (int corner = 0; corner < 4; ++corner) {
            // Taken from the uninset radius, which keeps the point count equal for all insets:
            // radius 16 gives 1.3 * 4 = 5.2, so 6 steps and 7 points. A sharp corner has one
            // point, and its radius must stay 0 even when traced outwards, or that point would
            // leave the corner for the start of an arc.
            const int steps = static_cast<int>(std::ceil(1.3f * std::sqrt(radii[corner])));
            const float radius = steps == 0 ? 0 : std::max(radii[corner] - inset, 0.0f);
            const Vec2 centre = rect.Center() + kSides[corner] * (rect.Size() / 2.0f - inset - radius);
            for (int step = 0; step <= steps; ++step) {
                const float turns =
                    static_cast<float>(corner + 2) + static_cast<float>(step) / std::max(1.0f, 1.0f * steps);
                const float angle = turns * std::numbers::pi_v<float> / 2;
                outline.push_back(shade(centre + radius * Vec2(std::cos(angle), std::sin(angle))));
            }
        }
        return outline;
    }

private:
    Rect rect;
    // Must stay declared before `radii`, whose initialiser reads it.
    float limit;
    Vec4 radii;
};

// Only alpha changes, so the colour holds while the edge fades.
Outline Transparent(Outline outline) {
    for (Vertex& vertex : outline) vertex.color.a = 0;
    return outline;
}

// Works because the outline is convex with the centre inside it; the modulo closes the ring.
void AddFan(std::vector<Vertex>& mesh, const Vertex& centre, const Outline& outline) {
    for (size_t i = 0; i < outline.size(); ++i)
        mesh.insert(mesh.end(), {centre, outline[i], outline[(i + 1) % outline.size()]});
}

// Joins points by index, two triangles for each pair of neighbours, so both outlines must come
// from the same RoundedRect, with the same radii.
void AddBand(std::vector<Vertex>& mesh, const Outline& inner, const Outline& outer) {
    for (size_t i = 0; i < inner.size(); ++i) {
        const size_t next = (i + 1) % inner.size();
        mesh.insert(mesh.end(), {inner[i], outer[i], outer[next], inner[i], outer[next], inner[next]});
    }
}

void AddFill(std::vector<Vertex>& mesh, const RoundedRect& rect, float inset, const Vertex& centre, Shade shade) {
    // A sharp rectangle gets no soft edge and ends exactly at the inset.
    if (rect.IsSharp()) return AddFan(mesh, centre, rect.Trace(inset, shade));
    const Outline edge = rect.Trace(inset + kHalfFeather, shade);
    AddFan(mesh, centre, edge);
    AddBand(mesh, edge, Transparent(rect.Trace(inset - kHalfFeather, shade)));
}

void AddShadow(std::vector<Vertex>& mesh, const UiShape& shape, Vec2 size) {
    const Rect area{shape.shadowOffset.x, shape.shadowOffset.y, size.x, size.y};
    RoundedRect rect(area, shape.radii);
    rect.RoundAtLeast(shape.shadowBlur / 2);

    Outline inner;
    for (size_t i = 0; i < kShadowFalloff.size(); ++i) {
        const Color color = shape.shadow->WithAlpha(shape.shadow->a * kShadowFalloff[i]);
        // A blur of 8 gives insets of 8, 4, 0, -4 and -8, so the shadow has half its strength
        // right at the shape's edge. The lower bound leaves a sharp shadow a one-unit fade.
        const float inset = std::max(shape.shadowBlur, kHalfFeather) * (1 - static_cast<float>(i) / 2);
        Outline outer = rect.Trace(inset, [&](Vec2 point) { return Plain(point, color); });
        if (i == 0)
            AddFan(mesh, Plain(area.Center(), color), outer);
        else
            AddBand(mesh, inner, outer);
        inner = std::move(outer);
    }
}

// The stroke lies inside the box. A width of 4 uses insets of 4.5, 3.5, 0.5 and -0.5, the first
// and last transparent; at width 1 the middle two coincide and only the fades remain.
void AddStroke(std::vector<Vertex>& mesh, const RoundedRect& rect, Color color, float width) {
    const auto trace = [&](float inset) { return rect.Trace(inset, [&](Vec2 point) { return Plain(point, color); }); };
    const Outline inner = trace(width - kHalfFeather);
    const Outline outer = trace(kHalfFeather);
    AddBand(mesh, Transparent(trace(width + kHalfFeather)), inner);
    AddBand(mesh, inner, outer);
    AddBand(mesh, outer, Transparent(trace(-kHalfFeather)));
}

void AddShapeFill(std::vector<Vertex>& mesh, const RoundedRect& rect, const UiShape& shape, Vec2 size) {
    const Vec2 centre = size / 2.0f;
    const auto shade = [&](Vec2 point) {
        // Without a direction the gradient runs from the centre to the outline. The exact
        // comparison holds because the fan's centre is shaded with this very value. The clamp is
        // for soft-edge points, which lie slightly outside the box.
        const float share = shape.gradient == UiShape::Gradient::Vertical     ? point.y / size.y
                            : shape.gradient == UiShape::Gradient::Horizontal ? point.x / size.x
                                                                              : (point == centre ? 0.0f : 1.0f);
        return Plain(point, Lerp(*shape.fill, shape.fillEnd.value_or(*shape.fill), glm::clamp(share, 0.0f, 1.0f)));
    };
    // Ending under the stroke keeps the fill from showing in the stroke's soft outer edge.
    AddFill(mesh, rect, shape.stroke ? shape.strokeWidth / 2 : 0, shade(centre), shade);
}

/// The four places at which a length is cut for slicing. Borders that do not fit shrink together.
std::array<float, 4> Cuts(float length, float before, float after) {
    // Borders of 8 and 12 in a length of 10 are halved, which gives cuts at 0, 4, 4 and 10.
    const float share = before + after > length ? length / (before + after) : 1;
    return {0, before * share, length - after * share, length};
}

Vertex Textured(Vec2 point, Vec2 inPicture, const UiPicture& picture, Vec2 textureSize) {
    const Vec2 share = (picture.area.Min() + inPicture) / textureSize;
    // Turned over, since y runs down in the box and up in texture coordinates.
    return {{point, 0}, {share.x, 1 - share.y}};
}

// Position cuts and picture cuts share their indices, so corners keep their size while the middle
// stretches: borders of 10 on a picture 30 wide, shown at 100, pair 0, 10, 90, 100 with 0, 10, 20,
// 30. Without borders the outer cells are empty and one quad remains.
std::vector<Vertex> Sliced(const UiPicture& picture, Vec2 textureSize, Vec2 size) {
    const UiEdges& border = picture.slice;
    const auto xs = Cuts(size.x, border.left, border.right);
    const auto ys = Cuts(size.y, border.top, border.bottom);
    const auto us = Cuts(picture.size.x, border.left, border.right);
    const auto vs = Cuts(picture.size.y, border.top, border.bottom);
    const auto at = [&](size_t x, size_t y) { return Textured({xs[x], ys[y]}, {us[x], vs[y]}, picture, textureSize); };

    std::vector<Vertex> mesh;
    for (size_t y = 0; y < 3; ++y) {
        for (size_t x = 0; x < 3; ++x) {
            if (xs[x] == xs[x + 1] || ys[y] == ys[y + 1]) continue;
            mesh.insert(mesh.end(),
                        {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    }
    return mesh;
}

}  // namespace

std::vector<Vertex> OfShape(const UiShape& shape, Vec2 size) {
    std::vector<Vertex> mesh;
    // Also keeps the gradient from dividing by zero.
    if (size.x <= 0 || size.y <= 0) return mesh;
    const RoundedRect rect({0, 0, size.x, size.y}, shape.radii);
    if (shape.shadow) AddShadow(mesh, shape, size);
    if (shape.fill) AddShapeFill(mesh, rect, shape, size);
    if (shape.stroke) AddStroke(mesh, rect, *shape.stroke, shape.strokeWidth);
    return mesh;
}

Vec2 FittedSize(Vec2 content, Vec2 box, UiFit fit) {
    if (fit == UiFit::Stretch || content.x <= 0 || content.y <= 0) return box;
    // For 200 x 100 in a box of 100 x 100 the scales are 0.5 and 1: Contain gives 100 x 50, Cover
    // 200 x 100.
    const Vec2 scale = box / content;
    return content * (fit == UiFit::Contain ? std::min(scale.x, scale.y) : std::max(scale.x, scale.y));
}

std::vector<Vertex> OfPicture(const UiPicture& picture, Vec2 textureSize, Vec2 size, UiFit fit, float cornerRadius) {
    if (size.x <= 0 || size.y <= 0) return {};
    if (fit == UiFit::Stretch && cornerRadius <= 0) return Sliced(picture, textureSize, size);

    const Vec2 shown = FittedSize(picture.size, size, fit);
    // The whole picture, centred; with Cover it reaches beyond the box. Only its overlap with the
    // box is drawn, but points are still measured against the whole: a picture 200 wide in a box
    // of 100 starts at -50, so the left edge samples it at a quarter.
    const Rect whole = Rect::FromCorners((size - shown) / 2.0f, (size + shown) / 2.0f);
    const auto shade = [&](Vec2 point) {
        return Textured(point, (point - whole.Min()) / shown * picture.size, picture, textureSize);
    };
    std::vector<Vertex> mesh;
    const RoundedRect rect(whole.Intersection({0, 0, size.x, size.y}), Vec4(cornerRadius));
    AddFill(mesh, rect, 0, shade(size / 2.0f), shade);
    return mesh;
}

}  // namespace Kiln::UiMesh
