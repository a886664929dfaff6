/*
 * Runs the game's session against the server and the host. Run asks for the configuration, whose
 * reply first requests a home snapshot and then joins the channel; the snapshot sets the period,
 * the stakes and the clock, turns IsGaming on and redraws the table. A failed or unreadable reply
 * to either request ends in the retry panel, from which the same path can start again. Going to
 * the background drops the channel, and coming back repeats the snapshot and the connection with
 * the stored channel data. Replies are bound to pending, which Dispose ends.
 */
#include "games/zambo/game/ZamboLogic.h"

#include <algorithm>

#include "framework/bridge/AppBridge.h"
#include "framework/scheduling/TimerManager.h"
#include "games/zambo/game/ZamboGame.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboNet.h"
#include "games/zambo/game/ZamboTracker.h"
#include "games/zambo/language/ZamboLanguage.h"
#include "games/zambo/ui/UIGamePanel.h"
#include "games/zambo/ui/UIOnlinePlayerPanel.h"
#include "games/zambo/ui/UIRetryPanel.h"
#include "games/zambo/ui/UISettlementPanel.h"
#include "lobby/canvases/GeneralLoadingCanvas.h"
#include "lobby/launch/GameManager.h"

namespace Zambo {
namespace {

using AssetsLobbyCoreApp::GameManager;
using AssetsLobbyCoreApp::GeneralLoadingCanvas;

constexpr int kDefaultMultiplier = 2;
constexpr Seconds kCoverCheckPeriod = 0.1;

/// After this `TimeCount` the period is too near its end to show its cards.
constexpr int kLastSecondForOpenCards = -8;

// The member is optional so that a reply without it can be told apart and refused, rather than
// used with empty channel data.
struct Configuration {
    std::optional<RealtimeConfig> realtime;
};
BOOST_DESCRIBE_STRUCT(Configuration, (), (realtime))

bool IsLaunchFinished() {
    const auto root = GameManager::Instance();
    return root && root->State() == GameManager::EGameState::EnterGameFinish;
}

}  // namespace

void ZamboLogic::OnCreate() {
    TreeNodeMono::OnCreate();
    const auto lobby = AssetsLobbyCoreApp::LobbyAppManager::Instance();
    UserId = lobby->UserId();
    IsAdmin = lobby->IsRoomAdmin;
    KavriEnvType = lobby->AppEnvType();
    // Comes last because it picks the hosts by KavriEnvType.
    ReadAddresses();
}

bool ZamboLogic::Run() {
    ConnectToServer();
    return TreeNodeMono::Run();
}

bool ZamboLogic::Dispose(bool isForceClearAll) {
    // Ended first, so that nothing bound to it runs on while the node is taken down.
    pending.End();
    TimerManager::UnRegister(this);
    m_pokerMultiCache.clear();
    return TreeNodeMono::Dispose(isForceClearAll);
}

bool ZamboLogic::IsJoin() const {
    return std::ranges::any_of(kPokerResultTypes, [&](PokerResultType type) { return MySelfInfo.cards.Of(type) > 0; });
}

std::int64_t ZamboLogic::GetCurrencies() const {
    std::int64_t total = 0;
    for (const PokerResultType type : kPokerResultTypes) total += MySelfInfo.cards.Of(type);
    return total;
}

int ZamboLogic::GetPokerResultTypeMultiValue(PokerResultType type) const {
    const auto found = m_pokerMultiCache.find(type);
    return found == m_pokerMultiCache.end() ? kDefaultMultiplier : found->second;
}

void ZamboLogic::GetIsAdmin(Delegate<void(bool)> onResult) {
    AppBridge::Instance()->GetIsRoomAdmin(
        {pending, [onResult = std::move(onResult)](bool, bool isAdmin, const std::string&) { onResult(isAdmin); }});
}

void ZamboLogic::ConnectToServer() {
    ZamboNet::Instance()->GetRealtimeConf({pending, std::bind_front(&ZamboLogic::OnConfiguration, this)});
}

void ZamboLogic::OnConfiguration(bool success, const std::string& text, std::int64_t /*serverTimeMs*/) {
    if (!success) return ShowNetRetry();
    const auto configuration = TryFromJsonText<Configuration>(text);
    if (!configuration || !configuration->realtime) return RefuseReply("configuration");

    // The snapshot does not wait for the channel. The three values below are kept so that a
    // reconnection needs no new configuration.
    MainHomeDataCalibration();
    m_realtimeToken = configuration->realtime->token;
    m_realtimeWs = configuration->realtime->ws;
    m_realtimeChannel = configuration->realtime->channel;
    TryConnectRealtime();
}

void ZamboLogic::MainHomeDataCalibration() {
    // Sets the flag and tests its old value at once: a second call while a request is in flight
    // returns here. OnSnapshot, OnPause and OnPauseResume clear it.
    if (std::exchange(isMainHomeDataCalibration, true)) return;
    ZamboNet::Instance()->GetThreeMainHome({pending, std::bind_front(&ZamboLogic::OnSnapshot, this)});
}

void ZamboLogic::OnSnapshot(bool success, const std::string& text, std::int64_t serverTimeMs) {
    // Cleared before any return, or a failed reply would block later requests. CalcTimeCount below
    // may also need to send one.
    isMainHomeDataCalibration = false;
    if (!success) return ShowNetRetry();
    ZamboHelper::Log("Zambo Data: " + Strings::Excerpt(text));
    const auto snapshot = TryFromJsonText<ThreeMainHomeResponse>(text);
    if (!snapshot || !snapshot->invest) return RefuseReply("home snapshot");

    // The order matters: CalcTimeCount needs the new Invest and the recorded time, and
    // RefreshGameState reads the TimeCount it yields.
    const bool isSameInvest = ApplySnapshot(*snapshot);
    RecordServerTime(serverTimeMs);
    CalcTimeCount();
    IsGaming = true;
    RefreshGameState(isSameInvest, snapshot->result, snapshot->field);
}

bool ZamboLogic::ApplySnapshot(const ThreeMainHomeResponse& snapshot) {
    MyUserInfo = snapshot.user;
    if (MyUserInfo) {
        MyUserInfo->isAdmin = IsAdmin;
        UserId = MyUserInfo->userId;
    }

    Cards.SetData(snapshot.cards);
    MySelfInfo.kd = snapshot.kd;
    MySelfInfo.currencies = snapshot.currencies;
    TakeOwnBets(snapshot.my);
    MySelfInfo.earnings = snapshot.my.earnings;
    Earnings = snapshot.my.earnings.kd;

    // Compared before Invest is replaced. The first snapshot counts as the same period, since
    // there is none to differ from.
    const bool isSameInvest = !Invest || Invest->period == snapshot.invest->period;
    Invest = snapshot.invest;
    CurrentPeriod = Invest->period;
    // The condition groups as (isSameInvest || nextInvest): only a changed period without a
    // successor falls back on the snapshot's own period.
    NextInvest = isSameInvest || snapshot.nextInvest ? snapshot.nextInvest : snapshot.invest;
    return isSameInvest;
}

void ZamboLogic::RefreshGameState(bool isSameInvest, const std::optional<PokerResult>& result, const Field& field) {
    const auto panel = UIGamePanel::Ins();
    if (panel) {
        panel->SetTimeText(static_cast<float>(TimeCount));
        panel->CloseMoreMenu();
    }
    if (const auto settlement = UISettlementPanel::Ins()) settlement->Show(false, 0, true);

    if (!isSameInvest) {
        IsGetOpenCardResult = false;
        if (const auto players = UIOnlinePlayerPanel::Ins()) players->ResetPanel();
    }
    RefrushPlayingUser(field, isSameInvest);

    if (TimeCount <= 0) m_isNeedGC = true;
    if (panel) RefreshTable(*panel, isSameInvest, result);
    ZamboGame::ShowMainHome();
}

void ZamboLogic::RefreshTable(UIGamePanel& panel, bool isSameInvest, const std::optional<PokerResult>& result) {
    // With TimeCount 12 the bets are shown, with -5 and a result the cards; 0, -9 or no result
    // takes the middle branch. At -8 the cards are still shown.
    if (TimeCount > 0) {
        if (!isSameInvest) panel.ResetYaItem();
        panel.ShowInvest(false);
        panel.SetYaBtnData(MySelfInfo.cards, Cards);
    } else if (TimeCount == 0 || TimeCount < kLastSecondForOpenCards || !result) {
        panel.ShowInvest(true);
    } else {
        panel.ShowOpenCard();
        panel.SetCardsResult(result);
    }
}

void ZamboLogic::RefrushPlayingUser(const Field& field, bool isSameInvest) {
    const auto players = UIOnlinePlayerPanel::Ins();
    if (field.count <= 0 || !players) return;
    // Within a period a lower count is passed over: with 12 users listed, a count of 9 leaves the
    // list as it is. A new period takes any positive count.
    if (!isSameInvest || field.count >= players->UserCount()) {
        players->SetOnlineNum(field.count);
        players->SetUser(field.users);
    }
    players->Show(true);
}

void ZamboLogic::ShowInvest(PokerResultType pokerResultType, std::int64_t /*kd*/) {
    ZamboTracker::TrackClickInvestBtn("appInvest");
    m_appPageType = AppPageType::AppBetDialog;
    AppBridge::Instance()->ZamboInvest(EnumName(pokerResultType),
                                       {pending, std::bind_front(&ZamboLogic::OnBetDialogReply, this)});
}

void ZamboLogic::ShowIncrease(PokerResultType pokerResultType, std::int64_t kd) {
    ZamboTracker::TrackClickIncreaseBtn("appIncrease");
    m_appPageType = AppPageType::AppBetDialog;
    AppBridge::Instance()->ZamboIncrease(EnumName(pokerResultType), kd,
                                         {pending, std::bind_front(&ZamboLogic::OnBetDialogReply, this)});
}

// The stake is not added here; a successful bet is read back through a new snapshot. The panel is
// told on either outcome.
void ZamboLogic::OnBetDialogReply(bool success, const std::string& /*text*/) {
    if (const auto panel = UIGamePanel::Ins()) panel->CheckResumeYaBtn();
    if (success) MainHomeDataCalibration();
}

// After ShowNetRetry IsGaming is false, so coming back leaves the retry panel alone instead of
// refreshing beneath it.
void ZamboLogic::OnAppPause(bool paused) {
    if (paused) {
        OnPause();
    } else if (IsLaunchFinished() && IsGaming) {
        OnPauseResume();
    }
}

void ZamboLogic::OnPause() {
    isMainHomeDataCalibration = false;
    if (const auto net = ZamboNet::Instance()) net->DisconnectServer();
}

void ZamboLogic::OnPauseResume() {
    StopAllAnimation();
    GeneralLoadingCanvas::Open("", 0);
    // Removed first so that a repeated resume leaves a single timer under this key. The key
    // differs from the node's own address, which the reconnection timer uses.
    TimerManager::UnRegister(&m_checkGeneralLoadingCanvasClose);
    TimerManager::Register(&m_checkGeneralLoadingCanvasClose, kCoverCheckPeriod,
                           {pending, [this] { CloseCoverOnceRefreshed(); }});
    // A request from before the pause must not hold back the fresh snapshot.
    isMainHomeDataCalibration = false;
    MainHomeDataCalibration();
    CloseWebview(true);
    TryConnectRealtime();
}

void ZamboLogic::CloseCoverOnceRefreshed() {
    if (TreeNodeRoot::IsWebUrlConnect(KavriHostUrl + ZamboNet::kHomePath)) return;
    GeneralLoadingCanvas::Close();
    TimerManager::UnRegister(&m_checkGeneralLoadingCanvasClose);
}

void ZamboLogic::StopAllAnimation() {
    if (const auto panel = UIGamePanel::Ins()) panel->StopAllAnimation();
    if (const auto settlement = UISettlementPanel::Ins()) settlement->StopAllAnimation();
}

void ZamboLogic::ShowNetRetry() {
    IsGaming = false;
    ZamboNet::Instance()->DisconnectServer();
    // Must precede Show, because ShowMainHome also takes away the retry panel.
    ZamboGame::ShowMainHome();
    if (const auto retry = UIRetryPanel::Ins())
        retry->Show(true, {pending, [this] { CloseGame(false); }}, {pending, [this] { ConnectToServer(); }});
}

void ZamboLogic::RefuseReply(std::string_view what) {
    ZamboHelper::LogError("unreadable " + std::string(what));
    ShowNetRetry();
}

bool ZamboLogic::RequireInvest() {
    if (Invest) return true;
    ZamboHelper::Log("数据异常：Invest-");
    ShowNetRetry();
    return false;
}

void ZamboLogic::CloseGame(bool isEnterExit) {
    // Before the launch has finished the call does nothing; afterwards a player without the right
    // gets a message and the game stays open.
    if (!IsLaunchFinished()) return;
    if (!IsAdmin) return AppBridge::Instance()->Toast(ZamboLanguage::GetLanguageStr(LanguageConfigKey::NoPermission));
    ZamboTracker::TrackCloseGame();
    AppBridge::Instance()->KilnGameClose(isEnterExit, "");
}

}  // namespace Zambo
