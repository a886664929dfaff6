/*
 * Shows a sprite sheet cell by cell by moving the UV rect of a raw image. Play, or OnEnable with
 * IsAutoAnim, starts a timer that fires FpsSpeed times a second; its ticks go to Step, which picks
 * the cell, counts loops and reports the frame, until Stop unregisters it.
 */
#include "games/zambo/ui/UVAnimComponent.h"

#include "framework/scheduling/TimerManager.h"
#include "games/zambo/game/ZamboHelper.h"

namespace Zambo {

void UVAnimComponent::Play(Action playEndAction, int loopNumber) {
    _onPlayEndAction = std::move(playEndAction);
    _loopNumber = loopNumber;
    _curLoopNumber = 0;
    _frameCount = 0;
    cell = 0;
    if (RequireImage()) Begin();
}

void UVAnimComponent::Stop() {
    TimerManager::UnRegister(this);
}

void UVAnimComponent::OnEnable() {
    if (RequireImage() && IsAutoAnim) Begin();
}

bool UVAnimComponent::RequireImage() const {
    if (!MainImage) ZamboHelper::LogError("主UV图为null");
    return static_cast<bool>(MainImage);
}

void UVAnimComponent::Begin() {
    ShowCell(0);
    TimerManager::Register(this, 1.0 / FpsSpeed, {this, &UVAnimComponent::Step});
}

void UVAnimComponent::Step() {
    const int cellCount = WidthBit * HeightBit;
    // Going back adds cellCount - 1 rather than subtracting 1, so the remainder never turns
    // negative: with 8 cells, 0 becomes 7.
    cell = (cell + (IsForwardAnim ? 1 : cellCount - 1)) % cellCount;
    if (cell == cellCount - 1) {
        if (_loopNumber <= 0) {
            _frameCount = 0;
        } else if (++_curLoopNumber >= _loopNumber) {
            Stop();
            _onPlayEndAction();
        }
    }
    ShowCell(cell);
    _onFrameAction(++_frameCount);
}

void UVAnimComponent::ShowCell(int shown) {
    const Vec2 size = 1.0f / Vec2(WidthBit, HeightBit);
    // V grows upwards while cells count down from the top: in 4 columns and 2 rows, cell 5 has its
    // corner at (0.25, 0).
    const Vec2 corner = Vec2(shown % WidthBit, HeightBit - 1 - shown / WidthBit) * size;
    MainImage->SetUvRect({corner.x, corner.y, size.x, size.y});
}

}  // namespace Zambo
