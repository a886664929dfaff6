#pragma once

#include "platform/base/Object.h"
#include "platform/engine/tween/Tween.h"
#include "platform/toolkit/UiEvent.h"
#include "platform/toolkit/UiGeometry.h"

namespace Kiln {

class UiComponent;

/// Moves a component's children along one axis: by finger, with inertia and elastic ends, or from code.
class UiScrollPane final : public Object {
public:
    UiScrollPane(UiComponent& owner, UiAxis axis) : owner(owner), axis(axis) {}

    UiAxis Axis() const { return axis; }

    /// How far the content has moved, from 0 to `MaxPosition`; in a looping list, within one round.
    float Position() const;
    float MaxPosition() const;
    bool IsAtEnd() const;

    /// Ends a glide. When animated, `onScrollEnd` follows.
    void ScrollTo(float target, bool animated = false);
    void ScrollToStart(bool animated = false) { ScrollTo(0, animated); }

    bool IsTouchEnabled() const { return touchEnabled; }
    void SetTouchEnabled(bool value) { touchEnabled = value; }

    /// At each change of position.
    UiListeners onScroll;

    /// When it comes to rest after a drag or an animated scroll.
    UiListeners onScrollEnd;

private:
    friend class UiComponent;
    friend class UiList;
    friend class UiPointers;

    void SetContentLength(float length);
    float Clamped(float value) const;
    void MoveTo(float value);
    void GlideTo(float target);
    void Notify(const UiListeners& listeners);

    /// A finger has come down: answers whether that stopped a glide.
    bool Hold();
    void BeginDrag(float finger);
    void Drag(float finger);
    void Release();

    UiComponent& owner;
    const UiAxis axis;
    Tween glide;
    float position = 0;  ///< Beyond the ends while stretched, and unbounded when looping.
    float contentLength = 0;
    float snapPitch = 0;   ///< 0: it rests anywhere.
    float loopLength = 0;  ///< 0: it has ends.
    float grip = 0;        ///< The finger's place in the content.
    float speed = 0;       ///< Units a second.
    float sampledFinger = 0;
    Seconds sampledAt = 0;
    bool dragging = false;
    bool touchEnabled = true;
};

}  // namespace Kiln
