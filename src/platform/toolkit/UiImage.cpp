#include "platform/toolkit/UiImage.h"

#include "platform/engine/render/Texture.h"
#include "platform/toolkit/UiDrawContext.h"
#include "platform/toolkit/UiMesh.h"

namespace Kiln {

void UiImage::SetPicture(UiPicture value) {
    picture = std::move(value);
    if (Size() == Vec2(0)) Resize(picture.size);
    Invalidate();
}

void UiImage::SetColor(Color value) {
    if (std::exchange(tint, value) != value) Invalidate();
}

void UiImage::SetFit(UiFit value) {
    fit = value;
    Invalidate();
}

void UiImage::SetCornerRadius(float value) {
    cornerRadius = value;
    Invalidate();
}

void UiImage::SetFillAmount(float value) {
    value = glm::clamp(value, 0.0f, 1.0f);
    if (std::exchange(fillAmount, value) != value) Invalidate();
}

void UiImage::SetFillFrom(UiSide side) {
    fillFrom = side;
    Invalidate();
}

Rect UiImage::FilledArea() const {
    const Vec2 filled = Size() * fillAmount;
    switch (fillFrom) {
        case UiSide::Left: return {0, 0, filled.x, Height()};
        case UiSide::Right: return {Width() - filled.x, 0, filled.x, Height()};
        case UiSide::Top: return {0, 0, Width(), filled.y};
        case UiSide::Bottom: break;
    }
    return {0, Height() - filled.y, Width(), filled.y};
}

void UiImage::DrawContent(const UiDrawContext& context) {
    Texture* texture = picture.GetTexture().Get();
    if (!texture || fillAmount <= 0) return;

    const Mat4 model = context.matrix.ToMat4();
    if (fillAmount < 1) context.batcher.PushClip(FilledArea(), model);
    context.batcher.DrawTriangles(UiMesh::OfPicture(picture, texture->Size(), Size(), fit, cornerRadius), model,
                                  context.MakePaint(tint, texture));
    if (fillAmount < 1) context.batcher.PopClip();
}

}  // namespace Kiln
