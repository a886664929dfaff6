/*
 * Covers the whole rectangle with one quad and rounds pixel sizes up, so 10.2 units at scale 2
 * give 21.
 */
#include "platform/engine/canvas/RawImage.h"

#include <cmath>

namespace Kiln {

PictureSize RawImage::DrawnSize() {
    const Vec2 pixels = GetRectTransform()->Size() * CanvasScaleFactor();
    return {static_cast<int>(std::ceil(pixels.x)), static_cast<int>(std::ceil(pixels.y))};
}

void RawImage::OnPopulateMesh(VertexList& vertices) {
    AddQuad(vertices, GetRectTransform()->GetRect(), uvRect, VertexColor());
}

}  // namespace Kiln
