#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/engine/input/KeyCode.h"
#include "platform/engine/scene/HostInput.h"

namespace Kiln {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};  ///< Since the previous frame.
    TouchPhase phase = TouchPhase::Began;
};

/// Raw input. It stands still within a frame and is the same whatever the UI does with it. Points are screen pixels
/// from the BOTTOM left. Main thread only.
///
/// On a phone every host pointer is a finger, and the first finger down also acts as the left mouse button. On the
/// desktop there are no touches, and pointer N is mouse button N.
namespace Input {

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);

/// A key or a mouse button went down in this frame.
bool AnyKeyDown();

/// 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 MousePosition();

/// Wheel steps of this frame; y is positive away from the user.
Vec2 MouseScrollDelta();

/// "Horizontal" and "Vertical": -1, 0 or 1, from the arrows or W, A, S and D. 0 for another name.
float GetAxis(std::string_view name);

/// In order of touching down. A finger that has lifted is listed for that one frame.
std::span<const Touch> Touches();
int TouchCount();

/// When off, a finger that comes down beside another is ignored until it lifts. On by default.
bool IsMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

/// Whether pointers are fingers rather than mouse buttons.
bool UsesTouches();

/// This frame's events in their order, without those of ignored fingers, and with positions from the bottom left.
std::span<const HostInputEvent> Events();

/// Takes in what the host has sent. The event system calls it at the start of each frame.
void Advance();

}  // namespace Input
}  // namespace Kiln
