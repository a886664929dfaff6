#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene/Math.h"

namespace Kiln {

/// One piece of input as the host gave it.
struct HostInputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, Wheel, KeyDown, KeyUp, Text };

    Kind kind = Kind::PointerMove;
    int pointer = 0;  ///< Tells fingers apart; a mouse's left button is 0.
    Vec2 position{};  ///< Pixels from the top left.
    Vec2 wheel{};
    int key = 0;  ///< A `kiln_key_code`, or the lower-case ASCII code of the key.
    std::string text;
};

/// Input waits here for the next frame's `Input` phase. Main thread only.
namespace HostInput {

void Push(HostInputEvent event);
std::vector<HostInputEvent> Take();

}  // namespace HostInput
}  // namespace Kiln
