/*
 * Turns finger movement and scroll requests into one position. BeginDrag, Drag and Release follow
 * a finger, and Release and an animated ScrollTo hand over to GlideTo, which tweens the position.
 * Changes pass through MoveTo, which has the owner redrawn and tells the listeners.
 */
#include "platform/toolkit/UiScrollPane.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FrameLoop.h"
#include "platform/toolkit/UiComponent.h"

namespace Kiln {
namespace {

/// The share of a finger's travel that the content follows beyond its ends.
constexpr float kStretch = 0.4f;

/// A released pane travels as far as it would in this time at the finger's speed.
constexpr float kThrowTime = 0.3f;

/// A finger that has rested this long throws nothing.
constexpr Seconds kRestTime = 0.1;

constexpr Seconds kShortestGlide = 0.3;
constexpr Seconds kLongestGlide = 0.9;
constexpr float kGlideSpeed = 900;

}  // namespace

float UiScrollPane::Position() const {
    // With a loop of 300, a position of -50 reads as 250, since floor rounds down to -1.
    return loopLength > 0 ? position - loopLength * std::floor(position / loopLength) : Clamped(position);
}

float UiScrollPane::MaxPosition() const {
    return loopLength > 0 ? loopLength : std::max(contentLength - owner.Size()[axis], 0.0f);
}

bool UiScrollPane::IsAtEnd() const {
    return loopLength <= 0 && position >= MaxPosition() - 1;
}

float UiScrollPane::Clamped(float value) const {
    return loopLength > 0 ? value : std::clamp(value, 0.0f, MaxPosition());
}

void UiScrollPane::SetContentLength(float length) {
    contentLength = length;
    // A drag or glide under way keeps its position here; GlideTo clamps to the new length when it
    // completes.
    if (!dragging && !glide) MoveTo(Clamped(position));
}

void UiScrollPane::Notify(const UiListeners& listeners) {
    if (!IsAlive()) return;
    UiEvent event{.target = &owner, .sender = &owner, .item = {}};
    listeners.Raise(event);
}

void UiScrollPane::MoveTo(float value) {
    if (std::exchange(position, value) == value) return;
    owner.Invalidate();
    owner.OnScrolled();
    Notify(onScroll);
}

void UiScrollPane::ScrollTo(float target, bool animated) {
    glide.Kill();
    dragging = false;
    if (!animated) return MoveTo(Clamped(target));
    // In a loop the shorter way round is taken: from 290 to 10 in 300, the remainder is 20, so it
    // glides on to 310.
    GlideTo(loopLength > 0 ? position + std::remainder(target - position, loopLength) : Clamped(target));
}

void UiScrollPane::GlideTo(float target) {
    const float distance = std::abs(target - position);
    const Seconds duration =
        distance < 1 ? 0 : std::clamp<Seconds>(distance / kGlideSpeed, kShortestGlide, kLongestGlide);
    glide = Tween::To(this, [this] { return position; }, [this](float value) { MoveTo(value); }, target, duration);
    glide.SetEase(Ease::OutCubic).OnComplete([this] {
        // Cleared before the listeners run, so that a glide they start is not wiped out
        // afterwards.
        glide = {};
        MoveTo(Clamped(position));
        Notify(onScrollEnd);
    });
}

bool UiScrollPane::Hold() {
    if (!touchEnabled || !glide) return false;
    glide.Kill();
    dragging = true;
    speed = 0;
    return true;
}

void UiScrollPane::BeginDrag(float finger) {
    glide.Kill();
    dragging = true;
    const float within = Clamped(position);
    // Undoes the stretch that Drag applies, so content caught beyond an end does not jump. At -40
    // the grip is the finger less 100, and Drag turns -100 back into -40.
    grip = finger + within + (position - within) / kStretch;
    speed = 0;
    sampledFinger = finger;
    sampledAt = FrameTime::UnscaledNow();
}

void UiScrollPane::Drag(float finger) {
    if (!dragging) return;
    if (const Seconds interval = FrameTime::UnscaledNow() - sampledAt; interval > 0) {
        const float latest = (sampledFinger - finger) / static_cast<float>(interval);
        speed = interval > kRestTime ? latest : glm::mix(speed, latest, 0.6f);
        sampledFinger = finger;
        sampledAt += interval;
    }
    const float wanted = grip - finger;
    const float within = Clamped(wanted);
    MoveTo(within + (wanted - within) * kStretch);
}

void UiScrollPane::Release() {
    if (!std::exchange(dragging, false)) return;
    const bool rested = FrameTime::UnscaledNow() - sampledAt > kRestTime;
    float target = position + (rested ? 0 : speed * kThrowTime);
    if (snapPitch > 0) {
        // A throw settles on one of the two stops around the present position: with a pitch of
        // 100, a throw from 130 towards 400 ends at 200.
        const float place = position / snapPitch;
        target = snapPitch * std::clamp(std::round(target / snapPitch), std::floor(place), std::ceil(place));
    }
    GlideTo(Clamped(target));
}

}  // namespace Kiln
