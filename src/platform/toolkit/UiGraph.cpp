#include "platform/toolkit/UiGraph.h"

#include "platform/engine/render/Renderer.h"
#include "platform/toolkit/UiDrawContext.h"
#include "platform/toolkit/UiMesh.h"

namespace Kiln {

UiGraph::UiGraph() = default;
UiGraph::~UiGraph() = default;

void UiGraph::SetShape(const UiShape& value) {
    shape = value;
    triangles.clear();
    Invalidate();
}

void UiGraph::SetColor(Color value) {
    shape.fill = value;
    SetShape(shape);
}

void UiGraph::OnResized() {
    triangles.clear();
}

void UiGraph::Wrap(const Ref<SceneObject>& target) {
    if (wrapped && wrapped != target) wrapped->SetActive(false);
    wrapped = target;
    Invalidate();
    if (!target) return;

    for (const Ref<Renderer>& renderer : target->GetComponentsInChildren<Renderer>(true))
        renderer->SetDrawnByCameras(false);
    target->GetTransform()->SetParent(GetSceneObject()->GetTransform(), false);
    target->SetActive(true);
}

void UiGraph::DrawContent(const UiDrawContext& context) {
    if (context.asMask) {
        UiShape silhouette;
        silhouette.fill = Color::White();
        silhouette.radii = shape.radii;
        return context.batcher.DrawTriangles(UiMesh::OfShape(silhouette, Size()), context.matrix.ToMat4(), {});
    }
    if (triangles.empty()) triangles = UiMesh::OfShape(shape, Size());
    const bool invisible = !shape.stroke && !shape.shadow && !shape.fillEnd && GetColor().a == 0;
    if (!invisible) context.batcher.DrawTriangles(triangles, context.matrix.ToMat4(), context.MakePaint());
    if (wrapped) DrawWrapped(context);
}

void UiGraph::DrawWrapped(const UiDrawContext& context) {
    const Transform* carrier = wrapped->RawTransform().RawParent();
    if (carrier != &GetSceneObject()->RawTransform()) return;
    const UiMatrix yUp = context.matrix * UiMatrix::Pose(OriginInBox(), 0, {1, -1});
    DrawRenderers(context.batcher, *wrapped, yUp.ToMat4() * carrier->WorldToLocal(), context.MakePaint().tint);
}

UiObject* UiGraph::HitContent(Vec2 point) {
    return shape.fill ? UiObject::HitContent(point) : nullptr;
}

}  // namespace Kiln
