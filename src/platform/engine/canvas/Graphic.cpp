/*
 * Gives a canvas element its mesh, its drawing and its hit filter. Setters mark the mesh stale
 * through SetVerticesDirty, and Mesh rebuilds it when Draw or another caller next asks, first by
 * OnPopulateMesh and then by the enabled effects of the object. The graphic's colour is baked into
 * the vertices, while transform, tint, texture and material are handed over at each draw.
 */
#include "platform/engine/canvas/Graphic.h"

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/Mask.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {

void AddQuad(VertexList& vertices, const std::array<Vertex, 4>& corners) {
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (const int corner : {0, 1, 2, 2, 3, 0}) vertices.push_back(corners[corner]);
}

void AddQuad(VertexList& vertices, const Rect& rect, const Rect& uv, Color32 color) {
    if (rect.IsEmpty()) return;
    const auto corner = [&](Vec2 at) {
        return Vertex{Vec3(rect.Min() + rect.Size() * at, 0), uv.Min() + uv.Size() * at, color};
    };
    AddQuad(vertices, {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})});
}

void Graphic::SetColor(Color value) {
    SetMeshProperty(color, value);
}

void Graphic::SetMaterial(const Ref<Material>& value) {
    // The mesh does not contain the material; this route is taken for the redraw that it requests.
    SetMeshProperty(material, value);
}

bool Graphic::Raycast(Vec2 screenPoint, const Ref<Camera>& eventCamera) {
    bool masksApply = true;
    for (const Transform* place = &Host().RawTransform(); place; place = place->RawParent()) {
        for (Component* component : place->Host().Components()) {
            auto* filter = dynamic_cast<IRaycastFilter*>(component);
            if (!filter || !component->IsActiveAndEnabled()) continue;
            if (!masksApply && dynamic_cast<RectMask*>(component)) continue;
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        // What is sorted apart is drawn apart too, outside the masks above it.
        if (const auto* canvas = place->Host().RawComponent<Canvas>()) masksApply &= !canvas->OverrideSorting();
    }
    return true;
}

void Graphic::SetVerticesDirty() {
    meshIsCurrent = false;
    // A disabled graphic requests no redraw; OnEnable comes here again and does.
    if (IsActiveAndEnabled()) Screen::RequestRedraw();
}

const VertexList& Graphic::Mesh() {
    if (meshIsCurrent) return mesh;
    mesh.clear();
    OnPopulateMesh(mesh);
    for (Component* component : Host().Components()) {
        auto* effect = dynamic_cast<MeshEffect*>(component);
        // Effects run in component order, each on the result of the one before.
        if (effect && effect->IsActiveAndEnabled()) effect->ModifyMesh(mesh);
    }
    meshIsCurrent = true;
    return mesh;
}

void Graphic::Draw(Batcher& batcher, const DrawState& state) {
    // Leaves before Mesh, so a stale mesh stays stale until the graphic can be seen.
    if (color.a <= 0) return;
    const VertexList& vertices = Mesh();
    // Applied right to left: first into the world, then the adjustment of the enclosing scopes.
    batcher.DrawTriangles(vertices, state.adjustment * Host().RawTransform().LocalToWorld(),
                          {.texture = MainTexture(), .material = material.Get(), .tint = state.tint});
}

void Graphic::OnEnable() {
    SetVerticesDirty();
}

void Graphic::OnPopulateMesh(VertexList& vertices) {
    AddQuad(vertices, GetRectTransform()->GetRect(), {0, 0, 1, 1}, VertexColor());
}

void Graphic::OnRectChanged() {
    SetVerticesDirty();
}

Color32 Graphic::VertexColor() const {
    return Color32::From(color);
}

void MeshEffect::SetVerticesDirty() {
    if (auto* graphic = Host().RawComponent<Graphic>()) graphic->SetVerticesDirty();
}

}  // namespace Kiln
