#pragma once

#include "platform/engine/canvas/Slider.h"

namespace Kiln {

/// A handle, by default the child "Handle", that covers a part of its track. The value is 0 at the left or bottom.
class Scrollbar : public TrackWidget {
public:
    float Value() const { return value; }
    void SetValue(float newValue, bool notify = true);  ///< Clamped to 0..1.

    /// The part of the track that the handle covers.
    float Size() const { return size; }
    void SetSize(float newSize);

    void OnCreate() override;

protected:
    void OnTrackPointer(float fraction, bool isPress) override;

private:
    void Show();

    float value = 0;
    float size = 0.2f;
    float grip = 0;  ///< Where the handle is held, from its start, in fractions of the track.

    KILN_FIELDS(Scrollbar, TrackWidget, value, size)
};

}  // namespace Kiln
