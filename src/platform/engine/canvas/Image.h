#pragma once

#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/render/Sprite.h"

namespace Kiln {

/// `Auto` is sliced when the sprite has borders, and simple otherwise.
enum class ImageType { Auto, Simple, Sliced, Filled };
BOOST_DESCRIBE_ENUM(ImageType, Auto, Simple, Sliced, Filled)

enum class FillMethod { Horizontal, Vertical, Radial360 };
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial360)

/// Shows a sprite; without one, a rectangle of its colour.
class Image : public Graphic {
public:
    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(const Ref<Sprite>& value) { SetMeshProperty(sprite, value); }

    /// Shown in place of the sprite while it is set.
    void SetOverrideSprite(const Ref<Sprite>& value) { SetMeshProperty(overrideSprite, value); }
    Ref<Sprite> ShownSprite() const { return overrideSprite ? overrideSprite : sprite; }

    ImageType GetImageType() const { return type; }
    void SetImageType(ImageType value) { SetMeshProperty(type, value); }
    void SetPreserveAspect(bool value) { SetMeshProperty(preserveAspect, value); }

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);  ///< Clamped to 0..1.
    void SetFillMethod(FillMethod value) { SetMeshProperty(fillMethod, value); }

    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial, which runs clockwise:
    /// 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value) { SetMeshProperty(fillOrigin, value); }

protected:
    void OnPopulateMesh(VertexList& vertices) override;
    Texture* MainTexture() override;

    /// The part of the texture that is shown.
    Rect Uv() const;

private:
    Rect DrawnRect();
    void AddSlices(VertexList& vertices, const Sprite& shown);
    void AddLinearFill(VertexList& vertices);
    void AddRadialFill(VertexList& vertices);

    Ref<Sprite> sprite;
    Ref<Sprite> overrideSprite;
    ImageType type = ImageType::Auto;
    bool preserveAspect = false;
    float borderScale = 1;  ///< Units that one pixel of a slice border takes.
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;

    KILN_FIELDS(Image, Graphic, sprite, overrideSprite, type, preserveAspect, borderScale, fillMethod, fillOrigin,
                fillAmount)
};

}  // namespace Kiln
