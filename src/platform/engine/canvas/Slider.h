#pragma once

#include "platform/engine/canvas/Selectable.h"

namespace Kiln {

/// What a slider and a scrollbar share: a value chosen by pressing or dragging along a track.
class TrackWidget : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    TrackWidget() { pressedScale = 1; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnDrag(PointerEventData& eventData) override;

    Event<void(float)> onValueChanged;

protected:
    /// `fraction` is the pointer's place along the track: 0 at its left or bottom, and not clamped.
    virtual void OnTrackPointer(float fraction, bool isPress) = 0;

    /// Makes `part` span from `from` to `to` of its parent along the track.
    void Span(RectTransform& part, float from, float to) const;

    /// Takes from a part that is not stretched the length that it would add to its span.
    void PrepareToSpan(RectTransform& part) const;

    int Axis() const { return vertical ? 1 : 0; }

    bool vertical = false;
    Ref<RectTransform> handle;  ///< Its parent is the track.

    KILN_FIELDS(TrackWidget, Selectable, vertical, handle)

private:
    void Track(const PointerEventData& eventData, bool isPress);
};

/// A value between two limits. It finds the children "Fill" and "Handle", both optional, and sets their anchors (or
/// the amount of a filled image). Without a handle it is a progress bar and takes no input.
class Slider : public TrackWidget {
public:
    float Value() const { return value; }
    void SetValue(float newValue, bool notify = true);  ///< Clamped.
    float NormalizedValue() const;
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }

    void OnCreate() override;

protected:
    void OnTrackPointer(float fraction, bool isPress) override;

private:
    void Show();

    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fill;

    KILN_FIELDS(Slider, TrackWidget, value, minValue, maxValue, wholeNumbers, fill)
};

}  // namespace Kiln
