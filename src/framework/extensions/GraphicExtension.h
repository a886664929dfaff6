#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/render/SpriteRenderer.h"

namespace KavriFramework {

namespace GraphicExtension {
/// Nothing happens for an empty or dead target.
inline void SetAlpha(const Ref<Graphic>& graphic, float alpha) {
    if (graphic) graphic->SetAlpha(alpha);
}
}  // namespace GraphicExtension

namespace SpriteRendererExtension {
inline void SetAlpha(const Ref<SpriteRenderer>& renderer, float alpha) {
    if (renderer) renderer->SetColor(renderer->GetColor().WithAlpha(alpha));
}
}  // namespace SpriteRendererExtension

}  // namespace KavriFramework
