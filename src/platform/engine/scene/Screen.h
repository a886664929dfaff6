#pragma once

#include "platform/base/Event.h"
#include "platform/engine/scene/Math.h"

/// The host's drawing surface, and whether a frame has to draw on it. Main thread only.
namespace Kiln::Screen {

/// In pixels; 750 x 1624 until the host says otherwise.
int Width();
int Height();
Vec2 Size();
void Resize(int width, int height);
Event<void()>& Resized();

/// Whether the host has a GL context current in its frames. Without one, nothing is drawn and no GL call is made.
bool HasGraphics();
void SetHasGraphics(bool value);

/// Something visible has changed. Cheap: call it from every setter.
void RequestRedraw();

/// What the host asks of one frame.
enum class DrawPolicy { WhenChanged, Always, OnlyForCapture };
void BeginFrame(DrawPolicy policy);

/// For the renderer, in the `Draw` phase: whether to draw now. Answering true clears the request.
bool TakeDrawRequest();

/// Whether this frame has drawn.
bool WasDrawn();

}  // namespace Kiln::Screen
