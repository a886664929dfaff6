/*
 * Gathers the clips of a controller's states by walking layers and states in order, skipping
 * states without one and keeping repeats.
 */
#include "platform/engine/animation/AnimatorController.h"

namespace Kiln {

std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const AnimatorLayer& layer : layers) {
        for (const AnimatorState& state : layer.states) {
            if (state.clip) {
                clips.push_back(state.clip);
            }
        }
    }
    return clips;
}

}  // namespace Kiln
