/*
 * Shows and hides the menu with a zoom and fade, and runs the chosen entry once the menu has gone.
 * A click goes to the game panel, which is asked to close the menu and is given the entry's action
 * as the callback. `Open` and `Close` share `Zoom`, which stops whichever animation is running
 * before it starts the next.
 */
#include "games/zambo/ui/PopUpMoreMenu.h"

#include "framework/scheduling/TimerManager.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/language/ZamboLanguage.h"
#include "games/zambo/ui/UIGamePanel.h"

namespace Zambo {
namespace {

using BtnType = PopUpMoreMenu::BtnType;

// Relies on CloseGame being the last enumerator; an entry added after it would not be counted.
constexpr int kButtonCount = static_cast<int>(BtnType::CloseGame) + 1;
constexpr float kClosedScale = 0.3f;
constexpr Seconds kZoomTime = 0.1;
constexpr Seconds kCallbackDelay = 0.2;
constexpr Color kCloseGameColor{230 / 255.0f, 65 / 255.0f, 65 / 255.0f, 1};

void RunTarget(ZamboLogic& logic, BtnType type) {
    switch (type) {
        case BtnType::GameRule: return logic.ShowGameRule();
        case BtnType::TodayRank: return logic.ShowTodayRank();
        case BtnType::History: return logic.ShowHistory();
        case BtnType::BettingRecord: return logic.ShowBettingRecord();
        case BtnType::LuckyLottery: return logic.ShowLuckyLottery();
        case BtnType::CloseGame: return logic.CloseGame(true);
    }
}

}  // namespace

void PopUpMoreMenu::OnCreate() {
    BindPart(*this, m_canvasGroup);
    BindPart(*this, Text_Num, "IncomeParent/Text_Num");
    BindPart(*this, BtnParent, "BtnParent");
    // Buttons, enumerators and texts are paired by index alone, so a layout with another number of
    // children is refused at once.
    if (BtnParent->ChildCount() != kButtonCount)
        throw std::runtime_error("BtnParent child num is exception, not equal enum BtnType num ...");

    for (int i = 0; i < kButtonCount; ++i) {
        const auto type = static_cast<BtnType>(i);
        const Ref<Transform> button = BtnParent->Child(i);
        button->Host().SetName("Btn_" + EnumName(type));
        const auto label = button->Child(0)->GetComponent<Text>();
        // The text ids follow the order of the buttons: for i = 2, 130 + 2 is `MenuHistory`.
        label->SetText(ZamboLanguage::GetLanguageStr(LanguageConfigKey::MenuGameRule + i));
        if (type == BtnType::CloseGame) label->SetColor(kCloseGameColor);
        m_btns.push_back(button->GetComponent<Button>());
    }
}

void PopUpMoreMenu::OnEnable() {
    // Added on each enabling and cleared on disabling, so reopening the menu does not make one
    // click count twice.
    for (std::size_t i = 0; i < m_btns.size(); ++i)
        m_btns[i]->onClick.Add({this, [this, i] { OnClick(static_cast<BtnType>(i)); }});
}

void PopUpMoreMenu::OnDisable() {
    // A button may already have been destroyed when the menu is disabled.
    for (const Ref<Button>& button : m_btns)
        if (button) button->onClick.Clear();
}

void PopUpMoreMenu::OnClick(BtnType type) {
    const auto logic = ZamboLogic::Instance();
    // The action is tied to the logic and not to the menu, as it runs after the menu is hidden.
    // Without a panel the click does nothing.
    if (const auto panel = UIGamePanel::Ins())
        panel->CloseMoreMenu({logic, [logic, type] { RunTarget(*logic, type); }});
}

void PopUpMoreMenu::Show(bool isShow, Action onCompleteCallback) {
    isShow ? Open() : Close(std::move(onCompleteCallback));
}

void PopUpMoreMenu::Open() {
    Host().SetActive(true);
    const auto logic = ZamboLogic::Instance();
    Text_Num->SetText(ZamboHelper::KdFormatStr(logic->Earnings));
    // Only an admin sees the button that closes the game.
    m_btns.at(static_cast<std::size_t>(BtnType::CloseGame))->Host().SetActive(logic->IsAdmin);
    opening = Zoom(kClosedScale, 1, 1);
}

void PopUpMoreMenu::Close(Action onCompleteCallback) {
    // Must come before `Zoom`, which would kill the running close together with the callback that
    // waits for it.
    if (closing) return;
    closing = Zoom(1, kClosedScale, 0).OnComplete([this, callback = std::move(onCompleteCallback)] {
        Host().SetActive(false);
        // Counted from the end of the zoom, so the callback comes about 0.1 + 0.2 = 0.3 seconds
        // after the call.
        TimerManager::Register(this, kCallbackDelay, {this, [callback] { callback(); }}, true);
    });
}

Tween PopUpMoreMenu::Zoom(float fromScale, float toScale, float toAlpha) {
    opening.Kill();
    // Opening during a close has to stop it, or its completion would hide the menu that was just
    // opened.
    closing.Kill();
    GetTransform()->SetLocalScale(Vec3(fromScale));
    // The fade starts from the opposite end: a target of 1 starts at 0, and a target of 0 at 1.
    m_canvasGroup->SetAlpha(1 - toAlpha);
    return Tween::Sequence(this)
        .Append(Linear(Tween::Scale(GetTransform(), toScale, kZoomTime)))
        .Join(Linear(Tween::Alpha(m_canvasGroup, toAlpha, kZoomTime)));
}

}  // namespace Zambo
