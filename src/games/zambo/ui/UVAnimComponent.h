#pragma once

#include "games/zambo/ui/Panels.h"
#include "platform/engine/canvas/RawImage.h"

namespace Zambo {

/// Plays the cells of a sprite sheet on a raw image, row by row from the top left.
class UVAnimComponent final : public Component {
public:
    /// With a `loopNumber` of 0 or less it never ends.
    void Play(Action playEndAction = {}, int loopNumber = -1);
    void Stop();
    /// Gets the number of steps taken, after each of them.
    void SetFrameCallback(Delegate<void(int)> callback) { _onFrameAction = std::move(callback); }

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    Ref<RawImage> MainImage;
    int WidthBit = 1;   ///< Columns.
    int HeightBit = 1;  ///< Rows.
    bool IsForwardAnim = true;
    bool IsAutoAnim = false;  ///< Runs whenever its object is active.
    float FpsSpeed = 30;

private:
    bool RequireImage() const;
    void Begin();
    void Step();
    void ShowCell(int shown);

    int cell = 0;
    int _curLoopNumber = 0;
    int _loopNumber = -1;
    int _frameCount = 0;
    Action _onPlayEndAction;
    Delegate<void(int)> _onFrameAction;

    KILN_FIELDS(UVAnimComponent, Component, MainImage, WidthBit, HeightBit, IsForwardAnim, IsAutoAnim, FpsSpeed)
};

}  // namespace Zambo
