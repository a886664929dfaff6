/*
 * Advances an image through its frames from a per-frame callback, which is registered only while
 * it is needed.
 */
#include "platform/toolkit/UiMovieClip.h"

#include <algorithm>

#include "platform/base/FrameLoop.h"

namespace Kiln {

void UiMovieClip::SetFrames(std::vector<UiPicture> value) {
    frames = std::move(value);
    SetFrame(0);
}

void UiMovieClip::SetFrame(int index) {
    if (frames.empty()) return;
    frame = std::clamp(index, 0, FrameCount() - 1);
    progress = 0;
    SetPicture(frames[static_cast<size_t>(frame)]);
}

void UiMovieClip::SetPlaying(bool value) {
    playing = value;
    restOn.reset();
    FollowFrames();
}

void UiMovieClip::PlayOnce(int restFrame) {
    playing = true;
    restOn = restFrame;
    SetFrame(0);
    FollowFrames();
}

void UiMovieClip::FollowFrames() {
    auto& animation = FrameLoop::On(FramePhase::Animation);
    // A single run goes on while hidden, so that its end is still raised.
    if (playing && (IsShown() || restOn))
        animation.Add({this, &UiMovieClip::Step});
    else
        animation.Remove({this, &UiMovieClip::Step});
}

void UiMovieClip::Step() {
    progress += FrameTime::Delta() * framesPerSecond;
    const int passed = static_cast<int>(progress);
    if (passed <= 0) return;

    if (restOn && frame + passed >= FrameCount()) {
        // The listener comes last, so it can start another run without that being undone here.
        SetFrame(*restOn);
        SetPlaying(false);
        UiEvent event{.target = this, .sender = this, .item = {}};
        return onPlayEnd.Raise(event);
    }
    // SetFrame clears the progress, so the fraction is saved and put back: 2.4 frames advance by 2
    // and carry 0.4.
    const float remainder = progress - static_cast<float>(passed);
    SetFrame((frame + passed) % std::max(FrameCount(), 1));
    progress = remainder;
}

}  // namespace Kiln
