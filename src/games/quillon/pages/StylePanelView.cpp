/*
 * Builds one card for each configured style, opens and closes the panel by turning a controller's
 * page, and sums the cards' marks up into the hint of the style button. Opening writes the
 * unlocked styles into the record without redrawing, and closing redraws from that record. A
 * chosen style leaves through `StyleChange`, and the current mark comes back through the observed
 * `LevelStyle`.
 */
#include "games/quillon/pages/StylePanelView.h"

#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/StyleChangeButton.h"
#include "games/quillon/pages/StylePanelButton.h"

namespace QuillonApp {
namespace {

constexpr int kTitleText = 43;

}  // namespace

void StylePanelView::OnCreate() {
    View()->MakeFullScreen();
    View()->GetChild("graph")->SetVisible(false);
    contr = View()->GetController("contro");

    const Ref<UiComponent> stylePanel = View()->GetChild<UiComponent>("style_panel");
    stylePanel->GetChild<UiText>("title")->SetText(GameText(kTitleText));
    stylePanel->GetChild("btn_stylepanel_close")->onClick.Add(this, &StylePanelView::Close);

    const Ref<UiList> styleList = stylePanel->GetChild<UiList>("styleList");
    styleList->RemoveChildrenToPool();
    for (const StyleConfig& style : LevelConfigHelper::Ins()->GetStyleConfig())
        btns[style.Id] = InitButton(styleList->AddItemFromPool(), style);
    // Has to follow the loop, because the hint is gathered from the cards in `btns`.
    UpdateButtonStatus();
    Player().LevelData.LevelStyle.Subscribe({this, &StylePanelView::UpdateCurrent});
}

Ref<StylePanelButton> StylePanelView::InitButton(const Ref<UiComponent>& btn, const StyleConfig& styleConfig) {
    const std::string name(EnumName(styleConfig.Id));
    const auto card = ViewImpl::CreateRootImpl<StylePanelButton>(btn, "StyleBtn_" + name);
    btn->SetName(name);
    btn->GetSceneObject()->SetName(name);
    // The lambda looks `StyleChange` up at the tap, so its owner may set it after the cards are
    // made.
    card->OnClick = {this, [this](StyleType type) { StyleChange(type); }};
    card->InitStyleBG(styleConfig);
    return card;
}

void StylePanelView::Show() {
    contr->Select(1);
    UnlockAllNewUnlock();
    DataEventListener::Hander()->Sender(MaskBlurEvent{.isOpen = true, .hideEconomy = true});
}

void StylePanelView::Close() {
    contr->Select(0);
    // `Show` has recorded the unlocks by now, so this refresh ends the cards' newly unlocked
    // state.
    UpdateButtonStatus();
    DataEventListener::Hander()->Sender(MaskBlurEvent{.isOpen = false});
}

void StylePanelView::UnlockAllNewUnlock() {
    for (const StyleConfig& style : LevelConfigHelper::Ins()->GetStyleConfig()) {
        if (style.IsUnlock()) GameDataHander::Ins()->GetOptionTipsData().AddUnlockStyle(style.Id);
    }
}

void StylePanelView::UpdateButtonStatus() {
    bool anyUnlocked = false;
    bool anyNew = false;
    for (const auto& [type, card] : btns) {
        card->CheckNewOrUnlockStatus();
        anyUnlocked |= card->IsNewUnlock();
        anyNew |= card->IsNew();
    }
    // A new unlock outranks a new style: with one card of each kind the hint is `kUnlocked`.
    Player().LevelData.GameStyleRemind.Set(anyUnlocked ? StyleRemind::kUnlocked
                                           : anyNew    ? StyleRemind::kNew
                                                       : StyleRemind::kNone);
}

void StylePanelView::UpdateCurrent(StyleType type) {
    for (const auto& [style, card] : btns) card->SetCurrent(style == type);
}

}  // namespace QuillonApp
