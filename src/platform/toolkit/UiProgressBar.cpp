/*
 * Each setter stores its number and calls Show at once, which turns the two into a share from 0 to
 * 1.
 */
#include "platform/toolkit/UiProgressBar.h"

#include <fmt/format.h>

#include "platform/toolkit/UiImage.h"
#include "platform/toolkit/UiText.h"

namespace Kiln {

void UiProgressBar::SetValue(float amount) {
    value = amount;
    Show();
}

void UiProgressBar::SetMax(float amount) {
    max = amount;
    Show();
}

void UiProgressBar::Show() {
    const float share = max > 0 ? glm::clamp(value / max, 0.0f, 1.0f) : 0;
    if (const Ref<UiImage> image = FindChild<UiImage>("bar")) {
        image->SetFillAmount(share);
    } else if (const Ref<UiObject> bar = GetChild("bar")) {
        // The width at the first pass here counts as full: at 200 wide, 50 of 100 gives 100.
        if (!fullWidth) fullWidth = bar->Width();
        bar->SetWidth(*fullWidth * share);
    }
    if (const Ref<UiText> title = FindChild<UiText>("title")) title->SetText(fmt::format("{:.0f}/{:.0f}", value, max));
}

}  // namespace Kiln
