/*
 * Drives one bet button through two states: without an own amount a tap opens the bet view, with
 * one it opens the raise view. SetPokerType binds the parts and resets the item, so it comes
 * first; SetYaKd then feeds in amounts, and ResetYa returns everything to the rest state. Greyness
 * is a separate flag that both states share, and the opacity of the graphics is derived from it.
 */
#include "games/zambo/ui/YaItem.h"

#include "framework/extensions/GraphicExtension.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/language/ZamboLanguage.h"

namespace Zambo {
namespace {

constexpr std::int64_t kLargestFigure = 999'999;
// The button turns grey from an own amount of 100000 on.
constexpr std::int64_t kLargestRaisableAmount = 99'999;

constexpr float kMultiplierRestY = 0;
constexpr float kMultiplierRaisedY = 16;
constexpr float kAmountRestY = -33;
constexpr float kAmountRaisedY = -17;
constexpr Seconds kRaiseTime = 0.264;
constexpr Seconds kAmountFadeDelay = 0.1;
constexpr Seconds kAmountFadeTime = 0.164;

constexpr float kGreyOpacity = 0.5f;
/// The figure of all players is that much fainter than the rest.
constexpr float kFigureOpacity = 0.5f;

void SetAlphas(std::initializer_list<Ref<Graphic>> graphics, float alpha) {
    for (const Ref<Graphic>& graphic : graphics) KavriFramework::GraphicExtension::SetAlpha(graphic, alpha);
}

}  // namespace

void YaItem::Bind() {
    BindPart(*this, Text_Title, "TitleBg/Text_Title");
    BindPart(*this, Image_Bg);
    BindPart(*this, Btn_Ya);
    BindPart(*this, Text_Ya, "Text_Ya");
    BindPart(*this, Text_MultiValue, "Text_MultiValue");
    BindPart(*this, Text_MultiDesc, "Text_MultiValue/Text_MultiDesc");
    BindPart(*this, Text_AddValue, "Text_AddValue");
    BindPart(*this, Image_Coin, "Text_AddValue/Image_Coin");
    BindPart(*this, Text_YaNum, "Text_YaNum");
    BindPart(*this, Image_TouzhuUser, "Text_YaNum/Image_TouzhuUser");
}

void YaItem::OnEnable() {
    Btn_Ya->onClick.Add({this, &YaItem::OnClick});
}

void YaItem::OnDisable() {
    if (Btn_Ya) Btn_Ya->onClick.Clear();
}

void YaItem::OnClick() {
    const auto logic = ZamboLogic::Instance();
    if (!logic) return;
    m_isAddState ? logic->ShowIncrease(m_pokerType, m_currentKd) : logic->ShowInvest(m_pokerType, 0);
}

void YaItem::SetPokerType(PokerResultType pokerType) {
    Bind();
    m_pokerType = pokerType;
    Text_Title->SetText(ZamboLanguage::GetLanguageStr(LanguageConfigKey::PatternThree + static_cast<int>(pokerType)));
    Text_MultiValue->SetText(std::to_string(ZamboLogic::Instance()->GetPokerResultTypeMultiValue(pokerType)));
    ResetYa();
}

void YaItem::SetYaKd(std::int64_t kd, std::int64_t num) {
    Text_YaNum->SetText(num > kLargestFigure ? "999999+" : std::to_string(num));
    // An amount that is equal or smaller changes nothing. Whether betting is still allowed is
    // asked only while there is no own amount, so a pattern already bet on can still be raised.
    if (m_currentKd < kd) {
        ShowOwnAmount(kd);
    } else if (m_currentKd == 0 && !ZamboLogic::Instance()->IsCanYa()) {
        SetGrey(true);
    }
}

void YaItem::ShowOwnAmount(std::int64_t kd) {
    m_currentKd = kd;
    if (kd > kLargestRaisableAmount) SetGrey(true);
    Text_AddValue->SetText(ZamboHelper::KdFormatStr(kd));
    // Only the first amount after a reset goes on to change the label and start the tween; later
    // ones just replace the text.
    if (std::exchange(m_isAddState, true)) return;

    Text_Ya->SetText(ZamboLanguage::GetLanguageStr(LanguageConfigKey::Raise));
    // Opacity is read at each step of the fade, so a button that turns grey midway ends at 0.5 and
    // not at 1.
    const auto fadeIn = [this](float done) { SetAlphas({Text_AddValue, Image_Coin}, done * Opacity()); };
    raising = Tween::Sequence(this)
                  .Append(Linear(Tween::MoveY(Text_MultiValue->GetTransform(), kMultiplierRaisedY, kRaiseTime)))
                  .Join(Linear(Tween::MoveY(Text_AddValue->GetTransform(), kAmountRaisedY, kRaiseTime)))
                  .Insert(kAmountFadeDelay, Linear(Tween::Progress(this, kAmountFadeTime, fadeIn)));
}

void YaItem::ResetYa() {
    // A raise still under way would go on moving and fading the texts after they are put back
    // below.
    raising.Kill();
    // Has to be cleared before SetGrey(false) at the end, which would otherwise make the hidden
    // amount and coin visible again.
    m_isAddState = false;
    m_currentKd = 0;
    Btn_Ya->ResetScale();
    Text_YaNum->SetText("0");
    Text_Ya->SetText(ZamboLanguage::GetLanguageStr(LanguageConfigKey::Bet));
    Text_AddValue->SetText("");
    SetLocalY(*Text_MultiValue->GetTransform(), kMultiplierRestY);
    SetLocalY(*Text_AddValue->GetTransform(), kAmountRestY);
    SetAlphas({Text_AddValue, Image_Coin}, 0);
    SetGrey(false);
}

void YaItem::SetGrey(bool isGrey) {
    // An unchanged state returns early, so repeated calls do not touch the alphas or the scale.
    if (std::exchange(m_isGrey, isGrey) == isGrey) return;
    Btn_Ya->SetInteractable(!isGrey);
    Btn_Ya->SetEnabled(!isGrey);
    // A disabled button never hears the finger lift.
    Btn_Ya->ResetScale();
    SetAlphas({Image_Bg, Text_Title, Text_MultiValue, Text_MultiDesc}, Opacity());
    // Without an own amount these two stay at the alpha of 0 that ResetYa gave them.
    if (m_isAddState) SetAlphas({Text_AddValue, Image_Coin}, Opacity());
    // The factors multiply: 0.5 normally, 0.25 when grey.
    SetAlphas({Text_YaNum, Image_TouzhuUser}, Opacity() * kFigureOpacity);
}

float YaItem::Opacity() const {
    return m_isGrey ? kGreyOpacity : 1;
}

}  // namespace Zambo
