#pragma once

#include "games/quillon/view/MonoSingle.h"
#include "platform/toolkit/UiText.h"

namespace QuillonApp {

class GameHelper : public MonoSingle<GameHelper> {
public:
    /// How wide the text of a toast or a tip bubble gets before it wraps.
    static constexpr float kTipWidth = 606;

    /// In the middle of the screen for two seconds, in place of any other. `view` is not used.
    void ShowToast(const Ref<UiObject>& view, const std::string& toastText);

    static std::string ShowItemCount(std::int64_t count, std::int64_t limit);

    /// Sizes the field to the text, which wraps when it is wider than `limitLength`.
    static void ResizeTipPanel(const Ref<UiText>& tipText, std::string_view content, float limitLength = kTipWidth);

    static bool IsInfinitePower();

    void Dispose() override;

private:
    void HideToast();

    Ref<UiObject> toastObj;
    Routine toastTimer;
};

}  // namespace QuillonApp
