#pragma once

#include <vector>

#include "platform/engine/canvas/UIBehaviour.h"
#include "platform/engine/render/Batcher.h"
#include "platform/engine/render/Material.h"

namespace Kiln {

/// A triangle list in a graphic's own space: three vertices a triangle.
using VertexList = std::vector<Vertex>;

/// Appends the six vertices of a quad whose corners are given in order around it.
void AddQuad(VertexList& vertices, const std::array<Vertex, 4>& corners);
void AddQuad(VertexList& vertices, const Rect& rect, const Rect& uv, Color32 color);

/// Something that a canvas draws, with both faces, and that a pointer can hit.
class Graphic : public UIBehaviour {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value);
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { SetColor(color.WithAlpha(value)); }

    bool IsRaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// Empty: texture times colour.
    Ref<Material> GetMaterial() const { return material; }
    void SetMaterial(const Ref<Material>& value);

    /// Its hit filter, for a point inside its rectangle: by default, whether every `IRaycastFilter` from its object
    /// upward lets the point through.
    virtual bool Raycast(Vec2 screenPoint, const Ref<Camera>& eventCamera);

    /// The mesh is made anew before it is next used.
    void SetVerticesDirty();

    /// What it draws, after the mesh effects of its object.
    const VertexList& Mesh();

    virtual void Draw(Batcher& batcher, const DrawState& state);

    void OnEnable() override;

protected:
    /// Fills the empty list. By default with one quad over the rectangle.
    virtual void OnPopulateMesh(VertexList& vertices);
    virtual Texture* MainTexture() { return nullptr; }
    void OnRectChanged() override;
    Color32 VertexColor() const;

    /// Stores a value on which the mesh depends.
    template <class T>
    void SetMeshProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
    }

private:
    Color color;
    bool raycastTarget = true;
    Ref<Material> material;

    VertexList mesh;
    bool meshIsCurrent = false;

    KILN_FIELDS(Graphic, Component, color, raycastTarget, material)
};

/// Changes the mesh of its object's graphic each time that is rebuilt, while it is enabled.
class MeshEffect : public UIBehaviour {
public:
    virtual void ModifyMesh(VertexList& vertices) = 0;

    /// Call it after changing a setting of the effect.
    void SetVerticesDirty();

    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override { SetVerticesDirty(); }
};

}  // namespace Kiln
