/*
 * Converts pointer places on the track into a value from 0 to 1, and value and size into the
 * stretch that the handle covers.
 */
#include "platform/engine/canvas/Scrollbar.h"

#include <algorithm>

namespace Kiln {

void Scrollbar::SetValue(float newValue, bool notify) {
    newValue = std::clamp(newValue, 0.0f, 1.0f);
    if (value == newValue) return;
    value = newValue;
    Show();
    if (notify) onValueChanged.Raise(value);
}

void Scrollbar::SetSize(float newSize) {
    size = std::clamp(newSize, 0.0f, 1.0f);
    Show();
}

void Scrollbar::OnCreate() {
    TrackWidget::OnCreate();
    FindPart(handle, "Handle");
    if (handle) PrepareToSpan(*handle);
    Show();
}

void Scrollbar::OnTrackPointer(float fraction, bool isPress) {
    const float travel = 1 - size;
    if (isPress) {
        // With size 0.2 and value 0.5 the handle starts at 0.4, so a press at 0.45 grips it at
        // 0.05 and leaves the value alone. A press beside the handle grips its middle.
        grip = fraction - value * travel;
        if (grip < 0 || grip > size) grip = size / 2;
    }
    // A handle as long as its track has no travel to divide by.
    if (travel > 0) SetValue((fraction - grip) / travel);
}

void Scrollbar::Show() {
    const float start = value * (1 - size);
    if (handle) Span(*handle, start, start + size);
}

}  // namespace Kiln
