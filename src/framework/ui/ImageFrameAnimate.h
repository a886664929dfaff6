#pragma once

#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/engine/canvas/Image.h"

namespace KavriFramework {

/// Shows sprites one after another on an image, by default that of its own object. It runs whenever its object is
/// active, on a timer of `TimerManager`.
class ImageFrameAnimate final : public Component {
public:
    /// From the first frame; activates the object.
    void Play();
    void Stop(bool isReset = false);
    void ResetFirstFrame();

    Ref<Image> GetImage() const { return _image ? _image : GetComponent<Image>(); }
    void SetSprites(std::vector<Ref<Sprite>> sprites) { _sprites = std::move(sprites); }
    const std::string& AnimateDir() const { return _animateDir; }

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    float _delayTime = 0.01f;  ///< Seconds a frame.
    bool _isLoop = false;

    /// With the index of the frame that has just been shown.
    Event<void(int)> FrameChangeEvent;
    /// A run that does not loop has shown its last frame.
    Event<void()> FinishEvent;

private:
    bool HasEnded() const { return !_isLoop && _currentFrame >= _sprites.size(); }
    void PlayFrame();
    void UpdateFrameSprite();

    Ref<Image> _image;
    std::vector<Ref<Sprite>> _sprites;
    std::size_t _currentFrame = 0;             ///< The next one to show.
    std::string _animateDir = "Assets/Image";  ///< A note for authors: where the frames come from.

    KILN_FIELDS(ImageFrameAnimate, Component, _image, _sprites, _delayTime, _isLoop, _animateDir)
};

}  // namespace KavriFramework
