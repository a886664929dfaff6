/*
 * Plays the delayed entrance of a list cell, and shows the sign that marks a card as ready to
 * send.
 */
#include "games/quillon/postcards/PostcardCell.h"

#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {

void PostcardCell::AppearAnim(Seconds delayAppear) {
    if (std::exchange(isPlayingAnim, true)) return;
    appearAnim = item->GetTransition("appearAnim");
    timeDisposal = After(delayAppear, {this, [this] { appearAnim->Play({this, [this] { isPlayingAnim = false; }}); }});
}

void PostcardCell::OnDisable() {
    // The list may reuse the item before its entrance is over, so it is left at the animation's
    // end and fully opaque. The stopped timer can no longer clear the flag, and AppearAnim would
    // ignore later calls if it stayed set.
    isPlayingAnim = false;
    timeDisposal.Stop();
    if (appearAnim) appearAnim->JumpToEnd();
    if (item) item->SetAlpha(1);
}

void ShowSendSign(const Ref<UiComponent>& cell, std::int64_t canPost) {
    const bool isEnglish = LanguageHelper::Ins()->languageType == LanguageType::EN;
    cell->GetChild("sendSignEN")->SetVisible(canPost == 1 && isEnglish);
    cell->GetChild("sendSignCN")->SetVisible(canPost == 1 && !isEnglish);
}

}  // namespace QuillonApp
