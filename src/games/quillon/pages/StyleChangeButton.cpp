/*
 * Keeps a button's style name and hint in step with two observed values of the player's level
 * data, and hands taps on to `OnClick`. The hint number picks both a text and a page of the
 * controller "new_style".
 */
#include "games/quillon/pages/StyleChangeButton.h"

#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"

namespace QuillonApp {
namespace {

/// For each `StyleRemind`.
constexpr int kHintTexts[] = {5, 3, 4};

}  // namespace

void StyleChangeButton::OnCreate() {
    View()->onClick.Add(this, [this] { OnClick(); });
    const auto showName = [this](StyleType style) {
        View()->GetChild<UiText>("title")->SetText(LevelConfigHelper::Ins()->GetStyleConfigLanguage(style));
    };
    Player().LevelData.LevelStyle.Subscribe({this, showName});
    Player().LevelData.GameStyleRemind.Subscribe({this, &StyleChangeButton::UpdateRemind});
}

// A number outside 0 to 2 selects page 0 and leaves the text as it was; 2, for instance, shows
// text 4 and page 2.
void StyleChangeButton::UpdateRemind(int remind) {
    const bool known = remind >= 0 && remind < std::ssize(kHintTexts);
    if (known) View()->GetChild<UiText>("change")->SetText(GameText(kHintTexts[remind]));
    View()->GetController("new_style")->Select(known ? remind : StyleRemind::kNone);
}

}  // namespace QuillonApp
