#pragma once

#include "platform/base/Event.h"
#include "platform/engine/render/RenderTarget.h"

namespace Kiln {

class Camera;

/// Draws the frame: from black, the base cameras by depth, each with its stack, and then the overlay pass.
/// Without a GL context everything here works, but pictures come out blank. Main thread only.
namespace Graphics {

/// Registers the components of drawing, text and particles, and joins the frame and the inspector.
void Install();

/// Raised before anything is drawn, also outside the frame's `Draw` phase: the last moment for layout and meshes.
Event<void()>& BeforeDraw();

/// The screen as it would be drawn now, opaque, whether or not this frame is drawn.
Bitmap CaptureScreen();

/// What `ReadPixels` and `Clear` act on. None: the screen.
void SetActiveTarget(Ref<RenderTarget> target);

/// `area` counts from the bottom left, fractions dropped; what lies outside the target is clear.
Bitmap ReadPixels(const Rect& area);

/// Fills the active target. The screen is drawn afresh instead, which starts from black.
void Clear(Color color);

/// See `Camera::Render`.
void Render(const Camera& camera);

/// For renderers that are lit.
Color AmbientLight();
void SetAmbientLight(Color color);

/// Lets go of what drawing keeps for the frames to come: its compiled programs, and the room that its buffers have
/// grown to. The next frame that draws compiles again what it uses, which a software driver does in a few milliseconds.
void ReleaseKept();
/// Raised by `ReleaseKept`, for whoever keeps programs for drawing.
Event<void()>& ReleasingKept();

/// Of the last frame, captures included; 0 when it drew nothing.
int DrawCalls();
double GlSeconds();

}  // namespace Graphics
}  // namespace Kiln
