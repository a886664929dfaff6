#pragma once

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render/Batcher.h"
#include "platform/engine/render/Drawable.h"

namespace Kiln::Testing {

/// Runs a function in the overlay pass for as long as it lives, in screen pixels from the top left.
class Sketch : public Drawable {
public:
    explicit Sketch(std::function<void(Batcher&)> draw) : draw(std::move(draw)) { SetListed(true); }

    std::optional<DrawOrder> OrderIn(const Camera* camera) const override {
        return camera ? std::nullopt : std::optional(DrawOrder());
    }

    void Draw(Batcher& batcher) override {
        batcher.SetViewProjection(glm::ortho(0.0f, batcher.TargetSize().x, batcher.TargetSize().y, 0.0f));
        draw(batcher);
    }

private:
    std::function<void(Batcher&)> draw;
};

}  // namespace Kiln::Testing
