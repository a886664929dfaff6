/*
 * Drives the period by the second. Tick derives TimeCount anew from the server clock and acts on
 * its value: at 0 betting stops and the cards may open, at -2 a result not yet at hand is fetched,
 * at -10 the next period starts. A result comes by the channel or by the fetch; both pass through
 * SetOpenPokerCardData, where m_settledPeriod keeps the bets from being settled twice. Past -10
 * the clock is an estimate until a snapshot corrects it.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/bridge/AppBridge.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/ServerTime.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/game/ZamboNet.h"
#include "games/zambo/game/ZamboTracker.h"
#include "games/zambo/ui/UIGamePanel.h"
#include "games/zambo/ui/UISettlementPanel.h"
#include "lobby/launch/GameManager.h"
#include "platform/base/Random.h"

namespace Zambo {
namespace {

// Values of `TimeCount`.
constexpr int kUnloadSecond = 55;
constexpr int kFetchSecond = -2;

constexpr Seconds kSettlementTime = 5;
constexpr Seconds kLateSettlementTime = 3.5;

/// The allowance of a new period, until the server names its own.
constexpr int kBetsInAPeriod = 2;

/// Each client waits up to this long before it asks for a result, so that they do not all ask at once.
constexpr int kLongestFetchDelayMs = 1000;

int WholeSeconds(Seconds time) {
    // Rounding up makes 0.2 s left count as 1, and -0.5 as 0. The clamp must precede the cast,
    // which is undefined out of range; its lower bound is -INT32_MAX so that WrapIntoPeriod can
    // negate it.
    return static_cast<int>(std::clamp<Seconds>(std::ceil(time), -INT32_MAX, INT32_MAX));
}

/// Where the clock stands if periods have followed one another since a result that long ago.
int WrapIntoPeriod(int timeCount) {
    const int sinceResult = -timeCount % ZamboLogic::kPeriodSeconds;
    // With periods of 70 s ending at -10, -15 gives 55, five seconds into the next betting time,
    // while -75 gives -5, still after a result.
    return -sinceResult < ZamboLogic::kPeriodEnd ? ZamboLogic::kPeriodSeconds - sinceResult : -sinceResult;
}

}  // namespace

/// The first time recorded becomes the clock's reference for good, so a missing one must not count.
void ZamboLogic::RecordServerTime(std::int64_t timestampMs) {
    if (timestampMs != 0) GetServerTime()->RecordServerTimestamp(timestampMs, true);
}

void ZamboLogic::CalcTimeCount() {
    if (Invest) TimeCount = WholeSeconds(GetServerTime()->GetLocalTimeMinusTargetServerTime(Invest->result, true));
    if (TimeCount >= kPeriodEnd) return;
    TimeCount = WrapIntoPeriod(TimeCount);
    // Ticks keep coming here until a newer Invest arrives; the guard inside lets out one request
    // at a time.
    MainHomeDataCalibration();
}

void ZamboLogic::Tick(UIGamePanel& panel) {
    if (!IsGaming) return;
    CalcTimeCount();
    panel.SetTimeText(static_cast<float>(TimeCount));

    if (TimeCount == 0) panel.SetYaBtnToGrey(true);
    // Two seconds are tested so that a result arriving just after 0 still opens; IsOpenCard keeps
    // further ticks from opening it again.
    if ((TimeCount == 0 || TimeCount == -1) && IsGetOpenCardResult && !IsOpenCard) {
        ZamboTracker::TrackOpenResult();
        panel.OpenCards(true, kSettlementTime);
    }
    if (TimeCount == kFetchSecond) OpenLateResult(panel);
    if (TimeCount == kPeriodEnd) {
        StartNewInvest();
        if (const auto settlement = UISettlementPanel::Ins()) settlement->Show(false, 0, true);
        ZamboTracker::TrackRefreshInvest();
    }
    if (TimeCount == kUnloadSecond) UnloadUnusedAssets();
}

void ZamboLogic::OpenLateResult(UIGamePanel& panel) {
    // Several ticks can fall in this second; setting the flag on the first keeps the rest from
    // fetching again.
    if (!std::exchange(IsGetOpenCardResult, true)) {
        PeriodResultCalibration({panel, [&panel](bool success) {
                                     if (success) panel.OpenCards(true, kLateSettlementTime);
                                 }});
    } else if (IsSettled()) {
        panel.OpenCards(true, kLateSettlementTime);
    }
}

void ZamboLogic::StartNewInvest() {
    if (NextInvest) Invest = NextInvest;
    if (Invest) CurrentPeriod = Invest->period;
    TimeCount = kBettingSeconds;
    IsGetOpenCardResult = false;
    Cards = {};
    // Cleared only now, since settling reads these stakes.
    MySelfInfo.cards = {};
    MySelfInfo.permitInvestCount = kBetsInAPeriod;
    if (const auto panel = UIGamePanel::Ins()) panel->CloseCards();
}

void ZamboLogic::PeriodResultCalibration(Delegate<void(bool)> onComplete) {
    if (!RequireInvest()) return;
    ZamboHelper::Log(fmt::format("主动请求开奖结果,期数：{}", Invest->period));
    pending.StartRoutine(RequestResult(Invest->period, std::move(onComplete)));
}

Task<> ZamboLogic::RequestResult(std::int64_t period, Delegate<void(bool)> onComplete) {
    // The period was passed by value, so the request names it even if a new one begins during the
    // wait. A draw of 250 waits 0.25 s.
    co_await Wait(Random::Range(1, kLongestFetchDelayMs + 1) / 1000.0);
    ZamboNet::Instance()->GetPeriodResult(
        period, {pending, [this, onComplete](bool success, const std::string& text, std::int64_t) {
                     OnFetchedResult(success, text, onComplete);
                 }});
}

void ZamboLogic::OnFetchedResult(bool success, const std::string& text, const Delegate<void(bool)>& onComplete) {
    ZamboTracker::TrackRequestResult(text);
    const auto reply = success ? TryFromJsonText<ThreeResultResponse>(text) : std::nullopt;
    if (!reply || !reply->result) {
        success ? RefuseReply("period result") : ShowNetRetry();
        return onComplete(false);
    }
    if (reply->result->period != CurrentPeriod) return;
    SetOpenPokerCardData(reply->users, *reply->result);
    NextInvest = reply->invest;
    onComplete(true);
}

void ZamboLogic::SetOpenPokerCardData(const std::vector<UserResult>& users, const PokerResult& result) {
    // The old value is compared: a result that arrives by both ways settles once, while the panels
    // below are refreshed each time.
    if (std::exchange(m_settledPeriod, result.period) != result.period) SetUserInvestResult(users, result);
    m_isNeedGC = true;
    if (const auto settlement = UISettlementPanel::Ins()) settlement->SetUsers(users);
    if (const auto panel = UIGamePanel::Ins()) panel->SetCardsResult(result);
}

/// The server lists only the winners to show, so a player who is not among them may have won all the same.
void ZamboLogic::SetUserInvestResult(const std::vector<UserResult>& users, const PokerResult& result) {
    const auto listed = std::ranges::find(users, UserId, [](const UserResult& winner) { return winner.user.userId; });
    if (listed != users.end()) {
        GetKds = listed->kd;
        IsInvestSuccess = true;
    } else {
        const auto type = result.GetPokerType();
        // A stake of 200 on a winning pair gives 200 * 3 = 600; a stake on another pattern gives
        // 0.
        GetKds = type ? MySelfInfo.cards.Of(*type) * GetPokerResultTypeMultiValue(*type) : 0;
        IsInvestSuccess = GetKds >= 1;
    }
    if (IsInvestSuccess) AppBridge::Instance()->ZamboSettleAccounts(GetKds);
    Earnings += GetKds;
}

void ZamboLogic::UnloadUnusedAssets() {
    // Runs only if a result, or a snapshot taken after betting, has set the flag since the last
    // time.
    if (std::exchange(m_isNeedGC, false))
        GetFrameTaskRunner()->StartRoutine(AssetsLobbyCoreApp::GameManager::Instance()->UnloadUnusedAssets());
}

}  // namespace Zambo
