/*
 * Steps an image through its sprites on a repeating timer, raising an event for each frame shown
 * and another when a run without loop ends.
 */
#include "framework/ui/ImageFrameAnimate.h"

#include "framework/scheduling/TimerManager.h"

namespace KavriFramework {

void ImageFrameAnimate::Play() {
    if (!GetImage() || _sprites.empty()) return;
    // The reset shows the first sprite at once, so the timer's first tick shows the second.
    Stop(true);
    Host().SetActive(true);
    OnEnable();
}

void ImageFrameAnimate::Stop(bool isReset) {
    TimerManager::UnRegister(this);
    if (isReset) ResetFirstFrame();
}

void ImageFrameAnimate::ResetFirstFrame() {
    _currentFrame = 0;
    UpdateFrameSprite();
}

void ImageFrameAnimate::OnEnable() {
    TimerManager::Register(this, _delayTime, {this, &ImageFrameAnimate::PlayFrame});
}

void ImageFrameAnimate::PlayFrame() {
    if (HasEnded()) return Stop();
    UpdateFrameSprite();
    if (!HasEnded()) return;
    // Stopped first, so that a listener may play it again.
    Stop();
    FinishEvent.Raise();
}

void ImageFrameAnimate::UpdateFrameSprite() {
    if (_sprites.empty()) return;
    const std::size_t shown = _currentFrame % _sprites.size();
    if (const Ref<Image> image = GetImage()) image->SetSprite(_sprites[shown]);
    // With three sprites the index goes 1, 2, 3 without loop, and 3 is what HasEnded detects; with
    // loop it goes 1, 2, 0.
    _currentFrame = _isLoop ? (shown + 1) % _sprites.size() : shown + 1;
    FrameChangeEvent.Raise(static_cast<int>(shown));
}

}  // namespace KavriFramework
