#pragma once

#include "platform/engine/render/Batcher.h"
#include "platform/toolkit/UiGeometry.h"

namespace Kiln {

/// What an object inherits from its ancestors while it is drawn.
struct UiDrawContext {
    Paint MakePaint(Color tint = Color::White(), Texture* texture = nullptr) const {
        return {.texture = texture, .tint = tint.WithAlpha(tint.a * alpha), .additive = additive, .grey = grey};
    }

    Batcher& batcher;
    UiMatrix matrix{};  ///< To root coordinates.
    float alpha = 1;
    bool grey = false;
    bool additive = false;
    bool asMask = false;
};

}  // namespace Kiln
