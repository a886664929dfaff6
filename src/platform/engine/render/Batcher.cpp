/*
 * Turns shapes into one list of clip-space vertices, one of indices and an ordered list of draw
 * calls. A shape is transformed, culled and cut to the innermost clip box on the CPU, then joined
 * to the last call if state, textures and coverage allow, or else given a new one. Clips nest as
 * boxes, while masks nest as stencil bits: BeginMask, the shape, EndMask, the content, PopMask. A
 * pass must be begun before its drawables, and beginning a drawable resets the clips and closes
 * masks left open. Custom draws and mask boundaries are fences that later shapes do not join
 * across.
 */
#include "platform/engine/render/Batcher.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Recording.h"

namespace Kiln {
namespace {

using Box = Batcher::Recording::Box;

// One bit of the 8-bit stencil value for each level of nesting.
constexpr size_t kMaxMaskDepth = 8;
/// Beyond this share of the target, sampling one more texture for every pixel costs more than one more call.
constexpr float kLargeCoverage = 0.2f;
constexpr int kBoxEdges = 4;

/// How far inside that edge of the box the vertex lies; negative when outside.
float Inset(const GpuVertex& vertex, const Box& box, int edge) {
    // Scales the box by w instead of dividing the vertex by it. The result stays linear along a
    // triangle's edge, which the interpolation in CutAt relies on, and needs no division by a w of
    // zero.
    switch (edge) {
        case 0: return vertex.x - box.left * vertex.w;
        case 1: return box.right * vertex.w - vertex.x;
        case 2: return vertex.y - box.bottom * vertex.w;
        default: return box.top * vertex.w - vertex.y;
    }
}

/// A bit for each edge that the vertex lies outside of.
unsigned OutsideEdges(const GpuVertex& v, const Box& box) {
    // Bits 0 to 3 stand for left, right, bottom and top: a vertex past the right and the top gives
    // 2 + 8 = 10.
    return (v.x < box.left * v.w) | (v.x > box.right * v.w) << 1 | (v.y < box.bottom * v.w) << 2 |
           (v.y > box.top * v.w) << 3;
}

GpuVertex Between(const GpuVertex& a, const GpuVertex& b, float t) {
    const auto mix = [t](float from, float to) { return from + (to - from) * t; };
    return {mix(a.x, b.x),
            mix(a.y, b.y),
            mix(a.z, b.z),
            mix(a.w, b.w),
            mix(a.u, b.u),
            mix(a.v, b.v),
            Color32::From(Lerp(a.color.ToColor(), b.color.ToColor(), t)),
            a.slot};
}

struct Polygon {
    /// Each edge of a box adds at most one corner to a convex shape; the rest is room for rounding.
    static constexpr int kCapacity = 12;

    void Add(const GpuVertex& corner) {
        if (count < kCapacity) corners[count++] = corner;
    }

    // Keeps the corners inside one edge and adds a point wherever the outline crosses it, in the
    // same order around. With insets of 3 and -1 the crossing lies at 3 / 4 of the way. The insets
    // differ in sign there, so the divisor is never zero.
    Polygon CutAt(const Box& box, int edge) const {
        Polygon kept;
        for (int i = 0; i < count; ++i) {
            const GpuVertex& from = corners[i];
            const GpuVertex& to = corners[(i + 1) % count];
            const float a = Inset(from, box, edge);
            const float b = Inset(to, box, edge);
            if (a >= 0) kept.Add(from);
            // Always from the inner end, so that neighbouring triangles get the very same point.
            if (a >= 0 && b < 0) kept.Add(Between(from, to, a / (a - b)));
            if (a < 0 && b >= 0) kept.Add(Between(to, from, b / (b - a)));
        }
        return kept;
    }

    GpuVertex corners[kCapacity];
    int count = 0;
};

// The factor takes the channels from bytes to 0..1 and multiplies them by alpha in one step. An
// additive colour gets alpha 0, which under premultiplied blending adds light without covering
// what is behind.
Color32 Premultiplied(Color32 color, Color tint, bool additive) {
    const float alpha = color.a / 255.0f * std::clamp(tint.a, 0.0f, 1.0f);
    const float factor = alpha / 255;
    return Color32::From(
        {color.r * tint.r * factor, color.g * tint.g * factor, color.b * tint.b * factor, additive ? 0 : alpha});
}

void AppendTransformed(std::vector<GpuVertex>& out, std::span<const Vertex> vertices, const Mat4& matrix, Color tint,
                       bool additive) {
    const float* m = &matrix[0][0];
    // Neighbouring vertices often share a colour, so it is converted again only when it changes.
    // The list must not be empty, which Add checks first.
    Color32 given = vertices.front().color;
    Color32 shown = Premultiplied(given, tint, additive);
    for (const Vertex& vertex : vertices) {
        if (vertex.color != given) shown = Premultiplied(given = vertex.color, tint, additive);
        const float x = vertex.position.x, y = vertex.position.y, z = vertex.position.z;
        out.push_back({m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                       m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15], vertex.uv.x,
                       vertex.uv.y, shown, 0});
    }
}

/// From 1; 0 when the call lacks it.
int SlotOf(const DrawCall& call, const Texture* texture) {
    // CallFor stores no null texture, so a null one gives 0, the slot of untextured vertices.
    for (int i = 0; i < call.textureCount; ++i) {
        if (call.textures[i] == texture) return i + 1;
    }
    return 0;
}

// Keeps large areas out of calls with several textures, in both directions: a large item does not
// join a call that has other textures, and a call that is already large takes no new texture. An
// item without a texture can still join a full call if it is small.
bool CanTake(const DrawCall& call, const Texture* texture, float coverage) {
    const bool present = SlotOf(call, texture) > 0;
    const int otherTextures = call.textureCount - present;
    if (coverage > kLargeCoverage && otherTextures > 0) return false;
    return !texture || present || (call.textureCount < kTexturesPerCall && call.coverage <= kLargeCoverage);
}

}  // namespace

// The open masks are dropped rather than closed, since they refer to calls that are cleared here.
// Closing them later would read past the end of the list.
void Batcher::Recording::BeginPass(Vec2 size) {
    vertices.clear();
    indices.clear();
    calls.clear();
    masks.clear();
    targetSize = size;
    stencil = {};
    usesStencil = false;
    firstOpenCall = 0;
}

void Batcher::Recording::BeginDrawable(const Mat4& camera) {
    viewProjection = camera;
    // PopClip leaves this first box in place, so there is a current clip for Add to read.
    clips.assign(1, Box());
    while (!masks.empty()) CloseMask();
}

template <class IndexAt>
void Batcher::Recording::Add(std::span<const Vertex> given, size_t indexCount, IndexAt indexAt, const Mat4& model,
                             const Paint& paint) {
    const Material* material = paint.material;
    const Color tint = material ? paint.tint * material->GetColor() : paint.tint;
    const Box& clip = clips.back();
    // Written as a negation so that an alpha that is not a number is refused too. An empty clip
    // box, such as that of a mask nested too deeply, ends here as well.
    if (given.empty() || !(tint.a > 0) || clip.left >= clip.right || clip.bottom >= clip.top) return;

    const auto firstVertex = static_cast<uint32_t>(vertices.size());
    const size_t firstIndex = indices.size();
    // A mask's shape keeps its alpha even if its paint is additive. Otherwise a black one would
    // become all zero, and AddTriangle would drop it.
    const bool additive = !stencil.writtenBits && (paint.additive || (material && material->GetShader().additive));
    AppendTransformed(vertices, given, viewProjection * model, tint, additive);
    itemCoverage = 0;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const uint32_t a = indexAt(i), b = indexAt(i + 1), c = indexAt(i + 2);
        if (a >= given.size() || b >= given.size() || c >= given.size()) continue;
        AddTriangle(firstVertex + a, firstVertex + b, firstVertex + c);
    }
    // Nothing of the shape is visible, so its vertices go again, with those that clipping added,
    // and no empty call is made.
    if (indices.size() == firstIndex) {
        vertices.resize(firstVertex);
        return;
    }

    Texture* texture = paint.texture || !material ? paint.texture : material->MainTexture().Get();
    const bool shaded = material && !material->GetShader().source.empty();
    // A material without shader source is left out of the state, as its colour and texture have
    // been taken over already. Shapes with different plain materials can thus share a call.
    DrawCall& call = CallFor({shaded ? material : nullptr, paint.grey, stencil}, texture, firstIndex);
    call.indexCount = indices.size() - call.firstIndex;
    call.coverage += itemCoverage;
    const auto slot = static_cast<float>(SlotOf(call, texture));
    // Known only once the call is chosen. The span reaches to the end of the list and so includes
    // the vertices made by clipping.
    for (GpuVertex& vertex : std::span(vertices).subspan(firstVertex)) vertex.slot = slot;
}

void Batcher::Recording::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Box& clip = clips.back();
    const GpuVertex* all = vertices.data();
    // Premultiplied colours of zero change nothing. Additive ones have alpha 0 as well, so all
    // four bytes are tested, not alpha alone.
    if ((std::bit_cast<uint32_t>(all[a].color) | std::bit_cast<uint32_t>(all[b].color) |
         std::bit_cast<uint32_t>(all[c].color)) == 0) {
        return;
    }
    const unsigned outA = OutsideEdges(all[a], clip), outB = OutsideEdges(all[b], clip),
                   outC = OutsideEdges(all[c], clip);
    // A common bit means that all corners lie beyond the same edge. Codes 1, 2 and 0 have none in
    // common, so that triangle may cross the box and is cut.
    if (outA & outB & outC) return;
    if (outA | outB | outC) return AddClippedTriangle(a, b, c);
    AddIndices(a, b, c);
}

void Batcher::Recording::AddClippedTriangle(uint32_t a, uint32_t b, uint32_t c) {
    Polygon polygon;
    // The corners are copied, because the insertion below can move the vertex list.
    for (const uint32_t corner : {a, b, c}) polygon.Add(vertices[corner]);
    for (int edge = 0; edge < kBoxEdges; ++edge) polygon = polygon.CutAt(clips.back(), edge);
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon.corners, polygon.corners + polygon.count);
    // A convex polygon splits into a fan: five corners give three triangles, fewer than three give
    // none.
    for (int i = 2; i < polygon.count; ++i) AddIndices(first, first + i - 1, first + i);
}

void Batcher::Recording::AddIndices(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    const GpuVertex &p = vertices[a], &q = vertices[b], &r = vertices[c];
    constexpr float kTwiceTheTargetArea = 8;
    const float twiceTheArea = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
    // The target spans -1 to 1 both ways, an area of 4. Each half of a quad that fills it has
    // twice the area 4, which adds 0.5. One corner's w serves for all three, so this is an
    // estimate under perspective.
    if (p.w > 0) itemCoverage += twiceTheArea / (p.w * p.w) / kTwiceTheTargetArea;
}

// Looks at the last call alone, since joining an earlier one would change the drawing order. The
// reference returned holds until the next call is added.
DrawCall& Batcher::Recording::CallFor(const CallState& state, Texture* texture, size_t firstIndex) {
    const bool joins =
        calls.size() > firstOpenCall && calls.back().state == state && CanTake(calls.back(), texture, itemCoverage);
    if (!joins) calls.push_back({.state = state, .firstIndex = firstIndex});
    DrawCall& call = calls.back();
    if (texture && SlotOf(call, texture) == 0) call.textures[call.textureCount++] = texture;
    return call;
}

/// Draws the mask's shape once more, clearing its bit.
void Batcher::Recording::CloseMask() {
    const Mask mask = masks.back();
    masks.pop_back();
    stencil = mask.outer;
    // The end was fixed by EndMask, so the loop does not visit the erasers it appends. Each call
    // is copied before the push, which can move the list.
    for (size_t i = mask.firstCall; i < mask.endCall; ++i) {
        DrawCall eraser = calls[i];
        eraser.state.stencil.value = 0;
        if (eraser.state.stencil.writtenBits) calls.push_back(std::move(eraser));
    }
    firstOpenCall = calls.size();
}

Batcher::Batcher() : recording(std::make_unique<Recording>()) {
    // Gives the clip stack its first box, so that drawing and clipping work before any drawable is
    // begun.
    recording->BeginDrawable(Mat4(1));
}

Batcher::~Batcher() = default;

Vec2 Batcher::TargetSize() const {
    return recording->targetSize;
}

const Mat4& Batcher::ViewProjection() const {
    return recording->viewProjection;
}

// Affects later shapes only; recorded vertices have been transformed already.
void Batcher::SetViewProjection(const Mat4& viewProjection) {
    recording->viewProjection = viewProjection;
}

float Batcher::PixelsPerUnit(const Mat4& model) const {
    const Mat4 matrix = recording->viewProjection * model;
    if (!(matrix[3].w > 0)) return 1;
    // Clip space is 2 wide after the division by w, so on a target of 800 pixels a unit that
    // covers 0.01 of it measures 4. The scale is taken at the model's origin.
    const Vec2 toPixels = recording->targetSize / (2 * matrix[3].w);
    return std::max(glm::length(Vec2(matrix[0]) * toPixels), glm::length(Vec2(matrix[1]) * toPixels));
}

void Batcher::DrawTriangles(std::span<const Vertex> vertices, const Mat4& model, const Paint& paint) {
    recording->Add(vertices, vertices.size(), [](size_t i) { return i; }, model, paint);
}

void Batcher::DrawQuads(std::span<const Vertex> vertices, const Mat4& model, const Paint& paint) {
    static constexpr size_t kCorners[] = {0, 1, 2, 2, 3, 0};
    // Index 10 belongs to the second quad: 10 / 6 * 4 = 4, plus corner 3, gives vertex 7. The
    // corners must run around the quad.
    const auto indexAt = [](size_t i) { return i / 6 * 4 + kCorners[i % 6]; };
    recording->Add(vertices, vertices.size() / 4 * 6, indexAt, model, paint);
}

void Batcher::DrawRect(const Rect& rect, const Rect& uv, const Mat4& model, const Paint& paint) {
    const auto corner = [&](float across, float up) {
        return Vertex{{rect.x + rect.width * across, rect.y + rect.height * up, 0},
                      {uv.x + uv.width * across, uv.y + uv.height * up}};
    };
    const Vertex quad[] = {corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)};
    DrawQuads(quad, model, paint);
}

void Batcher::PushClip(const Rect& rect, const Mat4& model) {
    const Mat4 matrix = recording->viewProjection * model;
    Vec2 least(std::numeric_limits<float>::max());
    Vec2 greatest = -least;
    for (const Vec2 share : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)}) {
        const Vec4 corner = matrix * Vec4(rect.Min() + rect.Size() * share, 0, 1);
        least = glm::min(least, Vec2(corner) / corner.w);
        greatest = glm::max(greatest, Vec2(corner) / corner.w);
    }
    // A turned rect clips to the upright box around it. Intersecting with the outer box means that
    // nesting can only narrow the clip, down to an empty box that Add refuses.
    const Box outer = recording->clips.back();
    recording->clips.push_back({std::max(outer.left, least.x), std::max(outer.bottom, least.y),
                                std::min(outer.right, greatest.x), std::min(outer.top, greatest.y)});
}

void Batcher::PopClip() {
    if (recording->clips.size() > 1) recording->clips.pop_back();
}

void Batcher::BeginMask() {
    Recording& pass = *recording;
    const size_t depth = pass.masks.size();
    pass.masks.push_back({pass.calls.size(), pass.calls.size(), pass.stencil});
    pass.firstOpenCall = pass.calls.size();
    pass.usesStencil = true;
    if (depth < kMaxMaskDepth) {
        const auto bit = static_cast<uint8_t>(1 << depth);
        pass.stencil = {.value = bit, .writtenBits = bit};
    } else {
        // No bit is left, so an empty clip keeps the shape from being recorded until EndMask pops
        // it. The content is then limited by the outer masks alone.
        pass.clips.push_back({0, 0, 0, 0});
    }
}

void Batcher::EndMask(bool reversed) {
    Recording& pass = *recording;
    if (pass.masks.empty()) return;
    if (pass.masks.size() > kMaxMaskDepth) return PopClip();
    Recording::Mask& mask = pass.masks.back();
    mask.endCall = pass.calls.size();
    const uint8_t bit = pass.stencil.writtenBits;
    pass.stencil = mask.outer;
    // Inside a first mask with bit 1, a second with bit 2 makes its content test 3 for the value
    // 3, or for 1 when reversed, where the second shape must be absent.
    pass.stencil.testedBits |= bit;
    if (!reversed) pass.stencil.value |= bit;
}

void Batcher::PopMask() {
    if (!recording->masks.empty()) recording->CloseMask();
}

void Batcher::DrawCustom(std::function<void(const CustomDrawContext&)> draw) {
    // Copied now, because the function runs later, when the camera may have changed.
    const CustomDrawContext context{recording->viewProjection};
    recording->calls.push_back({.custom = [draw = std::move(draw), context] { draw(context); }});
    recording->firstOpenCall = recording->calls.size();
}

}  // namespace Kiln
