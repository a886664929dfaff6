#pragma once

#include <optional>

#include "framework/Framework.h"
#include "platform/base/Delegate.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// Takes pictures of the screen. Each texture belongs to the callback, which destroys it when done. Rectangles are
/// pixels from the bottom left. The tool ends with its scene.
class ScreenShotTool final : public Component {
public:
    using Callback = Delegate<void(const Ref<Texture>&)>;

    /// Makes one when there is none.
    static Ref<ScreenShotTool> Instance();

    /// These call back at the end of the present frame.
    void CaptureScreen(Callback onCompleteCallback);
    void CaptureByReadPixels(Rect rect, Callback onCompleteCallback);

    /// Calls back inside the call.
    static void CaptureCamera(const Ref<Camera>& camera, Rect rect, const Callback& onCompleteCallback);

    /// A copy of `oldTexture` in which each logo pixel that is not clear replaces one pixel. What falls outside is
    /// dropped.
    static Ref<Texture> AddLogoToCapture(const Ref<Texture>& oldTexture, const Ref<Texture>& logo, Vec2 logoPosition,
                                         Vec2 logoSize);

    /// An opaque copy of that part of the active render target.
    static Ref<Texture> ReadPixelsToTexture2D(Rect rect);

private:
    /// Without `rect`, the whole screen.
    static Task<> CaptureAtFrameEnd(std::optional<Rect> rect, Callback onCompleteCallback);
};

}  // namespace KavriFramework
