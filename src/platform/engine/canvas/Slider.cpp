/*
 * Carries a press or drag from the pointer to a value and back to the screen. Track turns the
 * pointer into a fraction of the handle's parent, OnTrackPointer lets the derived widget make a
 * value of it, and Show moves the parts by their anchors.
 */
#include "platform/engine/canvas/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/canvas/Image.h"

namespace Kiln {
namespace {

Ref<Image> FilledImageOf(const RectTransform& part) {
    const Ref<Image> image = part.GetComponent<Image>();
    return image && image->GetImageType() == ImageType::Filled ? image : nullptr;
}

}  // namespace

void TrackWidget::OnPointerDown(PointerEventData& eventData) {
    // Returns before the base is called, so a bar without a handle does not look pressed either.
    if (!handle) return;
    Selectable::OnPointerDown(eventData);
    Track(eventData, true);
}

void TrackWidget::OnDrag(PointerEventData& eventData) {
    Track(eventData, false);
}

void TrackWidget::Span(RectTransform& part, float from, float to) const {
    Vec2 min = part.AnchorMin();
    Vec2 max = part.AnchorMax();
    min[Axis()] = from;
    max[Axis()] = to;
    part.SetAnchors(min, max);
}

void TrackWidget::PrepareToSpan(RectTransform& part) const {
    // Anchors that differ mark a stretched part, whose size delta is a margin to keep. Call this
    // before the first Span, which can pull the anchors apart and make any part look stretched.
    if (part.AnchorMin()[Axis()] != part.AnchorMax()[Axis()]) return;
    Vec2 sizeDelta = part.SizeDelta();
    // A part 40 long would reach 40 beyond its span, so its delta becomes 0; a negative one stays
    // as an inset.
    sizeDelta[Axis()] = std::min(sizeDelta[Axis()], 0.0f);
    part.SetSizeDelta(sizeDelta);
}

void TrackWidget::Track(const PointerEventData& eventData, bool isPress) {
    RectTransform* track = handle ? handle->ParentRect() : nullptr;
    if (!track || !Accepts(eventData)) return;
    const Rect rect = track->GetRect();
    const std::optional<Vec2> point = track->ScreenToLocal(eventData.position, eventData.pressEventCamera);
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75. A track without length
    // is skipped, as it has no fractions.
    if (point && rect.Size()[Axis()] > 0) OnTrackPointer((*point - rect.Min())[Axis()] / rect.Size()[Axis()], isPress);
}

void Slider::SetValue(float newValue, bool notify) {
    // A NaN would otherwise fail the comparisons below and come out as the minimum.
    if (std::isnan(newValue)) return;
    // Rounds before limiting, so the limits win: with a maximum of 2.5, 2.7 rounds to 3 and ends
    // at 2.5.
    newValue = std::max(minValue, std::min(wholeNumbers ? std::round(newValue) : newValue, maxValue));
    if (value == newValue) return;
    value = newValue;
    Show();
    if (notify) onValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0;
}

void Slider::OnCreate() {
    TrackWidget::OnCreate();
    FindPart(fill, "Fill");
    FindPart(handle, "Handle");
    if (fill && !FilledImageOf(*fill)) PrepareToSpan(*fill);
    Show();
}

void Slider::OnTrackPointer(float fraction, bool /*isPress*/) {
    SetValue(glm::mix(minValue, maxValue, fraction));
}

void Slider::Show() {
    const float fraction = NormalizedValue();
    // Spans a single point, so the handle keeps its own length; that is why OnCreate prepares only
    // the fill.
    if (handle) Span(*handle, fraction, fraction);
    if (!fill) return;
    if (const Ref<Image> filled = FilledImageOf(*fill)) {
        filled->SetFillAmount(fraction);
    } else {
        Span(*fill, 0, fraction);
    }
}

}  // namespace Kiln
