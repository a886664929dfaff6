#pragma once

#include <vector>

#include "platform/engine/render/Batcher.h"
#include "platform/toolkit/UiGraph.h"
#include "platform/toolkit/UiImage.h"

/// Triangle lists for what the toolkit draws, in a box whose top-left corner is (0, 0). Curved edges fade out over
/// one unit, since the target is not multisampled.
namespace Kiln::UiMesh {

std::vector<Vertex> OfShape(const UiShape& shape, Vec2 size);

/// A picture with slice borders is sliced when it is stretched and its corners are not rounded.
std::vector<Vertex> OfPicture(const UiPicture& picture, Vec2 textureSize, Vec2 size, UiFit fit, float cornerRadius);

/// The size at which content shows in the box.
Vec2 FittedSize(Vec2 content, Vec2 box, UiFit fit);

}  // namespace Kiln::UiMesh
