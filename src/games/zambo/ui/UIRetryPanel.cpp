/*
 * Covers the table with an error text and passes clicks to the actions that Show has stored. A
 * retry switches to a waiting text until the next Show.
 */
#include "games/zambo/ui/UIRetryPanel.h"

#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/language/ZamboLanguage.h"

namespace Zambo {

void UIRetryPanel::OnCreate() {
    TakeInstance();
    BindPart(*this, Text_ErrorTips, "Text_ErrorTips");
    BindPart(*this, BtnParent, "BtnParent");
    BindPart(*this, Btn_Close, "BtnParent/Btn_Close");
    BindPart(*this, Btn_Retry, "BtnParent/Btn_Retry");
    Show(false);
}

void UIRetryPanel::OnEnable() {
    Btn_Close->onClick.Add({this, &UIRetryPanel::OnClickClose});
    Btn_Retry->onClick.Add({this, &UIRetryPanel::OnClickRetry});
}

void UIRetryPanel::OnDisable() {
    if (Btn_Close) Btn_Close->onClick.Clear();
    if (Btn_Retry) Btn_Retry->onClick.Clear();
}

void UIRetryPanel::Show(bool isShow, const Action& closeAction, const Action& retryAction) {
    if (closeAction) _onCloseAction = closeAction;
    if (retryAction) _onRetryAction = retryAction;
    if (isShow) {
        Text_ErrorTips->SetText(ZamboLanguage::GetLanguageStr(LanguageConfigKey::NetworkError));
        // OnClickRetry hides the buttons and changes the text, so each showing sets both afresh.
        Btn_Close->Host().SetActive(ZamboLogic::Instance()->IsAdmin);
        BtnParent->SetActive(true);
    }
    Host().SetActive(isShow);
}

void UIRetryPanel::OnClickRetry() {
    // With the buttons gone, a second click cannot find the action already taken.
    BtnParent->SetActive(false);
    Text_ErrorTips->SetText(ZamboLanguage::GetLanguageStr(LanguageConfigKey::Reconnecting));
    // Taken out before it runs, so that an action stored by a Show within the call is kept. Each
    // one serves a single click.
    std::exchange(_onRetryAction, {})();
}

}  // namespace Zambo
