#include "platform/engine/canvas/RawImage.h"

namespace Kiln {

void RawImage::OnPopulateMesh(VertexList& vertices) {
    AddQuad(vertices, GetRectTransform()->GetRect(), uvRect, VertexColor());
}

}  // namespace Kiln
