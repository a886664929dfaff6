/*
 * Keeps a button's badges in step with two counters: OnEnable asks for them, a PostcardDotEvent
 * stores them, and ShowHints derives the badges from the stored values.
 */
#include "games/quillon/postcards/PostcardEnterButton.h"

#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/server/QuilloHttpHelper.h"

namespace QuillonApp {
namespace {

constexpr int kTitleText = 80;
constexpr std::int64_t kMostShown = 99;

}  // namespace

void PostcardEnterButton::SetData(const Ref<UiComponent>& parentCom) {
    PageHelper::SetGComponentValue(parentCom, *this);
    DataEventListener::Hander()->Register<PostcardDotEvent>(this, &PostcardEnterButton::OnPostcardDotEvent);
    Title->SetText(GameText(kTitleText));
    ShowHints();
}

void PostcardEnterButton::OnEnable() {
    QuilloHttpHelper::Ins()->GetPostcardDot();
}

void PostcardEnterButton::OnPostcardDotEvent(const PostcardDotEvent& event) {
    receiveNum = event.data.received;
    awardNum = event.data.award;
    ShowHints();
}

void PostcardEnterButton::ShowHints() {
    // A count of 250 reads "99". The number takes precedence over the gift badge: with 3 cards and
    // 2 gifts, only the number and RedHint show.
    NumHint->SetText(std::to_string(std::min(receiveNum, kMostShown)));
    NumHint->SetVisible(receiveNum > 0);
    GiftHint->SetVisible(receiveNum <= 0 && awardNum > 0);
    RedHint->SetVisible(receiveNum > 0 || awardNum > 0);
    SignHint->SetVisible(false);
}

}  // namespace QuillonApp
