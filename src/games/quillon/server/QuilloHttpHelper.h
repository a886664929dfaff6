#pragma once

#include "framework/http/INetworkTimeout.h"
#include "framework/server/KavriCommonTool.h"
#include "games/quillon/data/UserData.h"
#include "games/quillon/server/HttpReply.h"
#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/DataEventListener.h"
#include "games/quillon/view/MonoSingle.h"
#include "lobby/config/EnumGameCode.h"
#include "platform/base/Clock.h"

namespace QuillonApp {

/// The postcard button's counters have arrived.
struct PostcardDotEvent : IEventListenerData {
    RequestStruct::HttpPostcardDotResponse data;
};

enum class EGetAndPostDataKey { BaseData = 0, KeyItems = 1 };
BOOST_DESCRIBE_ENUM(EGetAndPostDataKey, BaseData, KeyItems)

/// The client of the game's API. Every request names this game. Requests to one path run one after the other; replies
/// that come after the teardown are dropped. Beside each operation stands the record of `RequestStruct` that its reply
/// holds.
class QuilloHttpHelper final : public MonoSingle<QuilloHttpHelper> {
public:
    static constexpr Seconds kPostcardResendPeriod = 5;
    static constexpr Seconds kAskAgainTime = 2;
    /// How long a lost answer is asked for before the player is let go: as long as one request may take.
    static constexpr Seconds kAskingTime = KavriFramework::INetworkTimeoutExtension::CHECK_TIMEOUT_SECOND;

    /// `HttpUserDataResponse`, both. The key items are always this game's.
    void GetUserData(AssetsLobbyCoreApp::EnumGameCode gameCode, ReplyHandler finish);
    void GetKeyItemsData(ReplyHandler finish);

    /// Raises `TotalDataVersion`, saves the record and sends it. With a cleared level it also reports the rank values
    /// and every stage that the server has not heard of. A failure is neither retried nor shown.
    /// `HttpSaveDataResponse`, as for the key items.
    void PostSaveUserData(UserData& userData, const LevelInfos* clearLevelInfos = nullptr);
    /// Saves the key items as they are now, and sends them. While a sale is in doubt nothing is sent, since that would
    /// hide the key items that the sale may have stored, and `finish` hears of a failure: the server's key items are
    /// read first, which settles the sale, and the record goes once they are.
    void PostKeyItemsData(const UserData& userData, ReplyHandler finish = nullptr);

    /// `HttpProductListResponse`.
    void GetProducts(ReplyHandler callback);
    /// `HttpGoldResponse`, behind the loading page. `userData` is as it would be after the purchase, and is not saved.
    /// Parameters that cannot be written fail at once, without a request.
    void PostBuyProduct(const RequestStruct::HttpProductListData& product, const UserData& userData,
                        ReplyHandler callback);

    /// Sent again after every failure, until it succeeds.
    void PostEnterFirstLevel();

    /// Sends `PostcardDotEvent` on success.
    void GetPostcardDot();
    /// `HttpPostcardSeriesResponse`.
    void GetPostcardSeries(ReplyHandler callback);
    /// `HttpSeriesDetailResponse`.
    void GetSeriesDetail(std::int64_t seriesId, ReplyHandler callback);
    /// `HttpPostcardReceivedResponse`: the page after `lastId`.
    void GetPostcardReceive(std::int64_t lastId, ReplyHandler callback);
    /// `HttpPostcardDetailsResponse`, behind the loading page. `id` names one copy, or is 0.
    void GetPostcardDetails(std::int64_t id, std::int64_t postcardId, ReplyHandler callback);
    /// The same for every copy of the postcard that the player has won, without the loading page: for work that the
    /// player does not wait for.
    void GetWonCopies(std::int64_t postcardId, ReplyHandler callback);
    /// `HttpPostcardInfoResponse`.
    void GetPostcardInfo(std::int64_t postcardId, ReplyHandler callback);
    /// `HttpPostcardViewResponse`. Best effort: the outcome is only logged.
    void PostPostcardView(std::int64_t id);
    /// `HttpAttainPostcardResponse`.
    void PostAttainPostcard(std::int64_t postcardId, ReplyHandler callback);
    /// `HttpGetSeriesAwardResponse`.
    void PostGetSeriesAward(std::int64_t seriesId, ReplyHandler callback);

    /// While it runs, each tick hands the queue of won postcards to their delivery. Starting it twice changes nothing.
    void StartSendPostcardTimer();
    void StopSendPostcardTimer() { timeDisposal.Cancel(); }
    bool IsSendPostcardTimerRunning() const { return timeDisposal.IsPending(); }

    /// Has the host show that a request failed.
    static void PopUpNetworkFailTip();

    /// For an operation whose answer was lost, so that only the server knows whether it was done: sends the request
    /// that `ask` makes behind the loading page, which keeps the player from changing anything meanwhile, and again
    /// every `kAskAgainTime` while a new request would start within `kAskingTime` of the first. `answered` has the
    /// first reply that succeeds. When none does, the page comes down and the player is told of the network failure;
    /// the caller has kept the question where a later reading of the server settles it.
    void AskForAWhile(std::function<void(ReplyHandler)> ask, ReplyHandler answered);

private:
    void Get(const char* path, HttpParams parameters, ReplyHandler callback);
    void Post(const char* path, HttpParams parameters, ReplyHandler callback);
    /// Shows the loading page, and gives a handler that hides it before it calls `callback`.
    ReplyHandler BehindLoadingPage(ReplyHandler callback);
    void AskUntil(Seconds lastStart, std::function<void(ReplyHandler)> ask, ReplyHandler answered);
    void SendKeyItems(const KeyItemsData& keyItems, ReplyHandler finish);
    /// Reads the server's key items to settle the sale in doubt, and sends the record when it is ahead of them.
    void SettleSale();

    ClockTimer timeDisposal;
    bool isSettlingSale = false;
};

}  // namespace QuillonApp
