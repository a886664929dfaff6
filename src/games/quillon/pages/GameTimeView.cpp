/*
 * Draws the level's clock from countdown events on the bus: seconds as text, a sign for endless
 * time, or a frozen page with its own countdown. Creation finds the UI parts and registers the
 * handler; the first frame then requests the event, so registration has to come first. The event
 * and the preset total share one routine for text and colour, while a remembered freeze state
 * tells the handler when a freeze has just ended.
 */
#include "games/quillon/pages/GameTimeView.h"

#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr int kWarningTime = 20;
constexpr std::string_view kWarningColor = "#FFE168";
constexpr int kFrozenPage = 1;
constexpr int kThawedPage = 2;

}  // namespace

void GameTimeView::OnCreate() {
    const Ref<UiComponent> gameCountdownCom = View()->GetChild<UiComponent>("game_count_down");
    timeCountdownText = gameCountdownCom->GetChild<UiText>("time_cout_down");
    time_infin = gameCountdownCom->GetChild("time_infin");
    shakeCountdownTransition = gameCountdownCom->GetTransition("shake_count_down");
    frozenCountdownText = View()->GetChild<UiText>("frozen_count_down");
    frozen_show_contr = View()->GetController("frozen_show_contr");

    timeCountdownText->SetText("     ");
    DataEventListener::Hander()->Register<CountdownTimeEvent>(this, &GameTimeView::ShowTime);
}

void GameTimeView::OnEnable() {
    HideFrozen();
}

void GameTimeView::OnFirstFrame() {
    DataEventListener::Hander()->Get<CountdownTimeEvent>();
}

void GameTimeView::HideFrozen() {
    frozen_show_contr->SelectSilently(kThawedPage);
    // Cleared along with the page, so that the next unfrozen event is not taken for the end of a
    // freeze.
    curIsFrozen = false;
}

void GameTimeView::ShowTime(const CountdownTimeEvent& clock) {
    time_infin->SetVisible(clock.isInfinite);
    timeCountdownText->SetVisible(!clock.isInfinite);
    // The frost goes with the freeze, also on a level that has no time to show.
    if (std::exchange(curIsFrozen, clock.isFrozen) && !clock.isFrozen) ProUsingHelper::Ins()->prop_frozen.Hide();
    if (clock.isInfinite) return frozen_show_contr->Select(kThawedPage);

    frozen_show_contr->Select(clock.isFrozen ? kFrozenPage : kThawedPage);
    if (clock.isFrozen)
        frozenCountdownText->SetText(fmt::format("{}s", clock.frozenTime));
    else
        ShowSeconds(clock.nowTime);
    if (clock.nowTime >= 1 && clock.nowTime < kWarningTime) shakeCountdownTransition->Play();
}

void GameTimeView::ShowSeconds(int seconds) {
    timeCountdownText->SetText(Helper::ScendsTo_mmss(seconds));
    // At 21 the text is white and at 20 it takes the warning colour; the shake in `ShowTime`
    // covers 19 down to 1.
    timeCountdownText->SetColor(seconds > kWarningTime ? Color::White() : *Color::Parse(kWarningColor));
}

}  // namespace QuillonApp
