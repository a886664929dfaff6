#pragma once

#include <map>

#include "framework/server/KavriEnv.h"
#include "framework/tree/TreeNodeMono.h"
#include "games/zambo/game/Records.h"
#include "platform/base/Scope.h"

namespace Zambo {

class UIGamePanel;

/// Holds the period's state and drives the game's flow. The server owns the periods and the host places the bets, so
/// amounts change only through a snapshot or a publication.
class ZamboLogic final : public TreeNodeMonoSingleton<ZamboLogic> {
public:
    static constexpr int kPeriodSeconds = 70;
    static constexpr int kBettingSeconds = 60;
    /// The `TimeCount` at which the next period begins.
    static constexpr int kPeriodEnd = kBettingSeconds - kPeriodSeconds;

    /// The kind of host page that was opened last, which decides what closes when the cards open.
    enum class AppPageType { AppBetDialog = 0, NeedCloseWebview = 1, OtherWebview = 2 };

    bool IsJoin() const;
    /// The player's whole stake in this period.
    std::int64_t GetCurrencies() const;
    bool IsCanYa() const { return MySelfInfo.permitInvestCount > 0 && TimeCount > 0; }
    int GetPokerResultTypeMultiValue(PokerResultType type) const;
    void GetIsAdmin(Delegate<void(bool)> onResult);

    // The flow.

    /// Fetches the configuration, then the snapshot, and joins the channel.
    void ConnectToServer();
    /// Fetches and applies a snapshot, unless one is on its way.
    void MainHomeDataCalibration();
    void RefreshGameState(bool isSameInvest, const std::optional<PokerResult>& result, const Field& field);
    void RefrushPlayingUser(const Field& field, bool isSameInvest);
    /// Stops the clock and the channel, and offers to start over.
    void ShowNetRetry();
    void StopAllAnimation();
    /// Only a room administrator may. With `isEnterExit` the host asks first.
    void CloseGame(bool isEnterExit);

    // Bets, through the host's dialog, which asks for the amount.

    void ShowInvest(PokerResultType pokerResultType, std::int64_t kd);
    /// `kd` is what has been staked on the pattern so far.
    void ShowIncrease(PokerResultType pokerResultType, std::int64_t kd);
    void InvestToServer(PokerResultType pokerResultType, std::int64_t kd) { ShowInvest(pokerResultType, kd); }
    void IncreaseToServer(PokerResultType pokerResultType, std::int64_t kd) { ShowIncrease(pokerResultType, kd); }

    // The clock and the result.

    void CalcTimeCount();
    /// The UI tick: takes each step of the period at its second.
    void Tick(UIGamePanel& panel);
    void StartNewInvest();
    /// Fetches the current period's result. `onComplete` does not run when the period has passed meanwhile.
    void PeriodResultCalibration(Delegate<void(bool success)> onComplete);
    /// Applies a result of the current period. However often it comes, the bets are settled once.
    void SetOpenPokerCardData(const std::vector<UserResult>& users, const PokerResult& result);
    void UnloadUnusedAssets();

    // The channel.

    void TryConnectRealtime();
    void OnRealtimeConnect(bool isSuccess, const std::string& message);
    void OnRealtimeDisconnect(bool isSuccess, const std::string& message);
    /// Throws for a text that is no publication.
    void OnRealtimeMessage(const std::string& json);
    /// A result publication with when, by the clock's estimate, this result and the next one are due.
    std::string AddGuessTime(const std::string& json, Json jObject, const std::optional<Zambo::Invest>& invest) const;

    // The host's web pages.

    void ShowGameRule();
    void ShowTodayRank();
    void ShowHistory();
    void ShowBettingRecord();
    void ShowAllPlayer();
    void ShowLuckyLottery();
    /// Unless forced, closes only what would hide the result.
    void CloseWebview(bool isForceClose);

    void OnCreate() override;
    bool Run() override;
    bool Dispose(bool isForceClearAll) override;
    void OnAppPause(bool paused) override;

    std::optional<User> MyUserInfo;
    std::int64_t UserId = 0;
    bool IsAdmin = true;

    Zambo::Cards Cards;  ///< Of all players.
    SelfInfo MySelfInfo;
    std::optional<Zambo::Invest> Invest;
    std::optional<Zambo::Invest> NextInvest;
    std::int64_t CurrentPeriod = 0;
    int TimeCount = 0;  ///< Whole seconds until the result; negative while it is shown.

    bool IsGaming = false;             ///< The clock runs.
    bool IsOpenCard = false;           ///< The cards are open or opening.
    bool IsGetOpenCardResult = false;  ///< The period's result is known or being fetched.

    bool IsInvestSuccess = false;  ///< The last settlement won.
    std::int64_t GetKds = 0;       ///< What it won.
    std::int64_t Earnings = 0;     ///< Of today.

    KavriEnv::KavriEnvType KavriEnvType = KavriEnv::KavriEnvType::TEST;
    std::string KavriHostUrl;
    std::string ZamboWebHostUrl;
    std::string ZamboDrawUrl;

private:
    void ReadAddresses();
    void OnConfiguration(bool success, const std::string& text, std::int64_t serverTimeMs);
    void OnSnapshot(bool success, const std::string& text, std::int64_t serverTimeMs);
    /// True when it is of the period that was held already.
    bool ApplySnapshot(const ThreeMainHomeResponse& snapshot);
    void RefreshTable(UIGamePanel& panel, bool isSameInvest, const std::optional<PokerResult>& result);
    void RefuseReply(std::string_view what);
    /// Without a snapshot, shows the retry panel and answers false.
    bool RequireInvest();
    void OnBetDialogReply(bool success, const std::string& text);
    void OnPause();
    void OnPauseResume();
    void CloseCoverOnceRefreshed();

    static void RecordServerTime(std::int64_t timestampMs);
    bool IsSettled() const { return m_settledPeriod == CurrentPeriod; }
    void OpenLateResult(UIGamePanel& panel);
    Task<> RequestResult(std::int64_t period, Delegate<void(bool)> onComplete);
    void OnFetchedResult(bool success, const std::string& text, const Delegate<void(bool)>& onComplete);
    void SetUserInvestResult(const std::vector<UserResult>& users, const PokerResult& result);

    void OnResultPublished(const RealtimeMsg<Result>& message);
    void OnBetPublished(const ThreeInvestResponse& bet);
    void OnRaisePublished(const SelfInfo& bettor);
    bool IsOfCurrentPeriod(const SelfInfo& bettor) const;
    void TakeOwnBets(const SelfInfo& own);
    void ShowBets() const;

    void OpenPeriodPage(const char* logLabel, const char* path, AppPageType appPageType, const char* funcName);
    std::string OpenWebUrl(std::string url, int isWebHalf, bool isAddHost, int resId, const Json& param,
                           AppPageType appPageType);

    std::map<PokerResultType, int> m_pokerMultiCache = {{PokerResultType::three, 30},
                                                        {PokerResultType::straightFlush, 10},
                                                        {PokerResultType::straight, 5},
                                                        {PokerResultType::pair, 3},
                                                        {PokerResultType::basic, 2}};
    std::string _zamboWebHostUrl;  ///< With "{0}" for the environment's short name.
    std::string m_realtimeToken;
    std::string m_realtimeWs;
    std::string m_realtimeChannel;
    bool isMainHomeDataCalibration = false;  ///< A home request is in flight.
    bool m_isNeedGC = false;
    std::optional<std::int64_t> m_settledPeriod;
    AppPageType m_appPageType = AppPageType::AppBetDialog;
    char m_checkGeneralLoadingCanvasClose = 0;  ///< Its address is a timer's key.

    /// Owns what waits for the server or the host, so that no reply reaches a disposed node.
    Scope pending;
};

}  // namespace Zambo
