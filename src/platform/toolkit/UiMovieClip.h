#pragma once

#include <vector>

#include "platform/toolkit/UiImage.h"

namespace Kiln {

/// An image that runs through frames; at first it plays without end.
class UiMovieClip : public UiImage {
public:
    void SetFrames(std::vector<UiPicture> value);
    int FrameCount() const { return static_cast<int>(frames.size()); }
    void SetFramesPerSecond(float value) { framesPerSecond = value; }

    int Frame() const { return frame; }
    void SetFrame(int index);  ///< Clamped.

    bool IsPlaying() const { return playing; }

    /// Goes on from the present frame, without end, or stops on it.
    void SetPlaying(bool value);

    /// From the first frame to the last; then it rests on `restFrame` and raises `onPlayEnd`.
    void PlayOnce(int restFrame = 0);

    UiListeners onPlayEnd;

protected:
    void OnShownChanged() override { FollowFrames(); }

private:
    void FollowFrames();
    void Step();

    std::vector<UiPicture> frames;
    std::optional<int> restOn;
    float framesPerSecond = 24;
    float progress = 0;  ///< In frames.
    int frame = 0;
    bool playing = true;
};

}  // namespace Kiln
