#pragma once

#include <string>
#include <vector>

#include "platform/engine/render/Batcher.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Redraw.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {

/// Something in the world that every camera seeing its layer draws: by sorting layer, then order, then far to near.
class Renderer : public Component, public Drawable {
public:
    const std::string& SortingLayer() const { return sortingLayer; }
    void SetSortingLayer(std::string value) { SetVisibleValue(sortingLayer, std::move(value)); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { SetVisibleValue(sortingOrder, value); }

    /// The material in use, which others may share; none means the default look.
    Ref<Material> SharedMaterial() const { return ownMaterial ? ownMaterial : material; }
    void SetSharedMaterial(Ref<Material> value);
    /// Its private copy of that material: made on first use, and destroyed with it.
    Ref<Material> OwnMaterial();

    /// Off for a renderer that something else shows, through `DrawRenderers`.
    void SetDrawnByCameras(bool value) { SetVisibleValue(drawnByCameras, value); }

    /// `model` maps its local space.
    virtual void DrawWith(Batcher& batcher, const Mat4& model, Color tint) = 0;

    /// What the inspector lists: the least and greatest local corner of what it shows, if anything, and its text.
    struct Bounds {
        Vec3 least, greatest;
    };
    virtual std::optional<Bounds> LocalBounds() const = 0;
    virtual std::string ShownText() const { return {}; }

    std::optional<DrawOrder> OrderIn(const Camera* camera) const override;
    void Draw(Batcher& batcher) final;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string sortingLayer;
    int sortingOrder = 0;
    Ref<Material> material;
    std::string shader;  ///< For layouts: gives it a material of its own with this shader.
    Ref<Material> ownMaterial;
    bool drawnByCameras = true;

    KILN_FIELDS(Renderer, Component, sortingLayer, sortingOrder, material, shader)
};

/// Draws the enabled renderers of a tree in their sorting order. `worldToModel` maps world space to the batcher's.
void DrawRenderers(Batcher& batcher, const SceneObject& root, const Mat4& worldToModel, Color tint = Color::White());

}  // namespace Kiln
