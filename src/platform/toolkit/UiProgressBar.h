#pragma once

#include "platform/toolkit/UiComponent.h"

namespace Kiln {

/// Cuts its child "bar" (an image by its fill, anything else by its width) to `Value` of `Max`, and writes both into
/// its text "title" if it has one.
class UiProgressBar : public UiComponent {
public:
    float Value() const { return value; }
    void SetValue(float amount);
    float Max() const { return max; }
    void SetMax(float amount);

private:
    void Show();

    float value = 0;
    float max = 100;
    std::optional<float> fullWidth;
};

}  // namespace Kiln
