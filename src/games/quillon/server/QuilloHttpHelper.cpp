/*
 * Turns the game's operations into requests and hands each reply on as an `HttpReply`. Parameters
 * come from request records or are written out by hand, `Get` and `Post` add the address, and
 * `CompletionFor` ties the callback to the client. Saving user data also works through a stored
 * queue of cleared stages, which shrinks only after a successful reply. Key items are held back
 * while a sale is in doubt, until a reading of the server settles it. An operation whose answer
 * was lost is asked about again in rounds, up to a fixed time.
 */
#include "games/quillon/server/QuilloHttpHelper.h"

#include "framework/bridge/AppBridge.h"
#include "framework/server/KavriHttp.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/server/RequestDefine.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/ScreenEvents.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "platform/base/Guard.h"
#include "platform/base/Strings.h"

namespace QuillonApp {
namespace {

using namespace RequestStruct;

constexpr const char* kGame = "Quillon";
constexpr int kLoadFailedText = 11022;

// Joins the two as they are, without adding a slash, so the path has to fit the end of the
// address.
std::string UrlOf(const char* path) {
    return AssetsLobbyCoreApp::AssetsLobbyDefines::KavriUrl::HttpsAddress() + path;
}

/// Owned by the client, so that nothing is heard after the teardown.
KavriHttp::Completion CompletionFor(const QuilloHttpHelper* client, ReplyHandler callback) {
    return {client, [callback](bool success, const std::string& data, std::int64_t serverTime, const std::any&) {
                callback({success, data, serverTime});
            }};
}

/// Names the record that the reply holds.
template <class Response>
void LogOutcome(const HttpReply& reply) {
    DebugManager::LogGreen(fmt::format("isSuccess = {}, result = {}, serverTime = {}, resType = {}",
                                       ToLogText(reply.success), Strings::Excerpt(reply.data), reply.serverTime,
                                       ShortTypeName(typeid(Response))));
}

/// A request record as its parameters, in the order of its members. An empty optional member is left out.
template <class Request>
HttpParams ParametersOf(const Request& request) {
    HttpParams parameters;
    ForEachRecordMember(request, [&]<class Value>(std::string_view name, const Value& value) {
        // Has to be decided at compile time: for a member that is not optional, the branch that
        // dereferences it would not compile.
        if constexpr (JsonShape::Optional<Value>) {
            if (value) parameters[std::string(name)] = *value;
        } else {
            parameters[std::string(name)] = value;
        }
    });
    return parameters;
}

HttpParams GameOnly() {
    return ParametersOf(HttpCommonRequest{kGame});
}

void LogUpload(const std::string& json) {
    DebugManager::LogOrgange("发送上报的json数据■:" + Kiln::Strings::Excerpt(json));
}

/// Queues the stage, and reports it together with those that are still waiting.
HttpCompleteData ReportClear(const UserData& userData, const LevelInfos& level) {
    // Read once, so that the period and the weekly count name the same week even if the week turns
    // during the call.
    const int week = DateTimeUtils::GetWeekStart_yyyyMMdd();
    const HttpSaveRankData rank{.period = week,
                                .type = "complete",
                                .total = userData.LevelData.GetTotalClearLevelNum(),
                                .weekly = userData.WeekRecordData.GetWeekLevelClearNum(week)};
    // A reference to the stored queue, not a copy: the stage has to stay there after this call, in
    // case the upload fails.
    auto& queue = PlayerInfoPrefs::Get<TobeUploadLevelData>();
    queue.AddClearStageData(static_cast<int>(level.styleType), level.LevelId,
                            DateTimeUtils::GetUtcTimestampInMilliseconds());
    return {{rank}, queue.GetDataList()};
}

void OnPostcardDot(const HttpReply& reply) {
    LogOutcome<HttpPostcardDotResponse>(reply);
    if (!reply.success)
        return DebugManager::Log("请求游戏首页-明信片状态状态失败, result=" + Strings::Excerpt(reply.data));
    const auto announce = [&] {
        const auto counters = reply.Read<HttpPostcardDotResponse>();
        DebugManager::LogYellow(ToJsonText(counters));
        DataEventListener::Hander()->Sender(PostcardDotEvent{.data = counters});
    };
    // `Read` throws on text that does not fit the record and on a reply without data. Either ends
    // up in the log, and no `PostcardDotEvent` is sent.
    Guard(announce, [&](const Failure& failure) {
        DebugManager::LogError(fmt::format("请求游戏首页-明信片状态状态异常, result={}, ex = {}\nStack = {}",
                                           Strings::Excerpt(reply.data), failure.message, failure.stack));
    });
}

void OnPostcardViewed(const HttpReply& reply) {
    LogOutcome<HttpPostcardViewResponse>(reply);
    if (!reply.success) return DebugManager::Log("请求明信片已查看失败, result=" + Strings::Excerpt(reply.data));
    // An empty body after success is accepted here; `Read` would throw on it and log an error.
    if (reply.data.empty()) return;
    Guard(
        [&] {
            // The record itself is not used. Reading it only checks that the reply has the
            // expected shape.
            reply.Read<HttpPostcardViewResponse>();
            DebugManager::LogYellow(Strings::Excerpt(reply.data));
        },
        [&](const Failure& failure) {
            DebugManager::LogError(fmt::format("请求明信片已查看异常, StackTrack = {}\n ex = {}, result = {}",
                                               failure.stack, failure.message, Strings::Excerpt(reply.data)));
        });
}

}  // namespace

void QuilloHttpHelper::Get(const char* path, HttpParams parameters, ReplyHandler callback) {
    KavriHttp::Instance()->GetRequest(UrlOf(path), CompletionFor(this, std::move(callback)), std::move(parameters));
}

void QuilloHttpHelper::Post(const char* path, HttpParams parameters, ReplyHandler callback) {
    KavriHttp::Instance()->PostFormRequest(UrlOf(path), std::move(parameters),
                                           CompletionFor(this, std::move(callback)));
}

// The page goes up when the handler is made, not when the request starts, so make it only for a
// request that follows at once. It is hidden before `callback` runs, which may therefore show the
// page again or start another request behind it.
ReplyHandler QuilloHttpHelper::BehindLoadingPage(ReplyHandler callback) {
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    return [callback](const HttpReply& reply) {
        MaskDelayHelper::Ins()->HideHttpLoadingPage();
        callback(reply);
    };
}

void QuilloHttpHelper::GetUserData(AssetsLobbyCoreApp::EnumGameCode gameCode, ReplyHandler finish) {
    Get(RequestDefine::UserData_Get, {{"game", EnumName(gameCode)}, {"key", EnumName(EGetAndPostDataKey::BaseData)}},
        [finish](const HttpReply& reply) {
            LogOutcome<HttpUserDataResponse>(reply);
            finish(reply);
        });
}

void QuilloHttpHelper::GetKeyItemsData(ReplyHandler finish) {
    Get(RequestDefine::UserData_Get, {{"game", kGame}, {"key", EnumName(EGetAndPostDataKey::KeyItems)}}, finish);
}

void QuilloHttpHelper::PostSaveUserData(UserData& userData, const LevelInfos* clearLevelInfos) {
    // Raised before the record is saved and written as JSON, so that the local copy and the
    // uploaded one carry the same version.
    ++userData.TotalDataVersion;
    PlayerInfoPrefs::SetUserData(userData);

    // The record supplies the text for the log and the form, but it is the form below that is
    // sent. A new field has to go into both.
    HttpSaveDataRequest request{ToJsonText(userData), kGame, std::nullopt};
    HttpParams form{{"key", EnumName(EGetAndPostDataKey::BaseData)}, {"data", request.data}, {"game", kGame}};
    // Stays empty without a cleared level. The reply handler then has no stages to remove from the
    // queue.
    HttpCompleteData complete;
    if (clearLevelInfos) {
        complete = ReportClear(userData, *clearLevelInfos);
        request.complete = ToJsonText(complete);
        form["complete"] = *request.complete;
    }
    LogUpload(ToJsonText(request));
    // Keeps a copy of the stages that this request carries, since more may be queued before the
    // reply. If A and B are sent and C is cleared meanwhile, success removes A and B, and C waits
    // for the next report. After a failure all three stay.
    Post(RequestDefine::SaveUserData_Post, std::move(form), [carried = complete.stages](const HttpReply& reply) {
        LogOutcome<HttpSaveDataResponse>(reply);
        if (!reply.success) return;
        DebugManager::LogRed("TODO 成功上报用户数据并保存成功");
        if (!carried.empty()) PlayerInfoPrefs::Get<TobeUploadLevelData>().RemoveStages(carried);
    });
}

// The key items are saved locally in either case, so a refused upload loses nothing on the device.
// While a sale is in doubt, `finish` is called before this method returns, and only then does the
// reading of the server start.
void QuilloHttpHelper::PostKeyItemsData(const UserData& userData, ReplyHandler finish) {
    const auto keyItems = KeyItemsData::Of(userData);
    PlayerInfoPrefs::SetKeyItemsData(keyItems);
    if (!GameDataHander::Ins()->IsSaleInDoubt()) return SendKeyItems(keyItems, finish);
    DebugManager::Log("售卖待确认, 暂不上报关键道具");
    if (finish) finish({.success = false, .data = {}, .serverTime = 0});
    SettleSale();
}

void QuilloHttpHelper::SendKeyItems(const KeyItemsData& keyItems, ReplyHandler finish) {
    const std::string json = ToJsonText(keyItems);
    LogUpload(json);
    Post(RequestDefine::SaveUserData_Post,
         {{"key", EnumName(EGetAndPostDataKey::KeyItems)}, {"game", kGame}, {"data", json}}, finish);
}

// Allows one reading at a time: the flag is tested and set in one step, and calls made before the
// reply return at once.
void QuilloHttpHelper::SettleSale() {
    if (std::exchange(isSettlingSale, true)) return;
    GetKeyItemsData({this, [this](const HttpReply& reply) {
                         // Cleared before the outcome is looked at, so that after a failed reading
                         // the next `PostKeyItemsData` can try again.
                         isSettlingSale = false;
                         if (!reply.success) return;
                         // Remains 0 when the reply cannot be read, and then no acorn effect is
                         // announced.
                         std::int64_t found = 0;
                         DebugManager::Guarded("SettleSale() " + Strings::Excerpt(reply.data) + " error:", [&] {
                             GameDataHander::Ins()->InitKeyItemsData(reply.Read<HttpUserDataResponse>().userData,
                                                                     &found);
                         });
                         if (found > 0)
                             DataEventListener::Hander()->Sender(EconomyEffectEvent{.economyType = EconomyType::Acorn});
                     }});
}

void QuilloHttpHelper::GetProducts(ReplyHandler callback) {
    Get(RequestDefine::Products_Get, GameOnly(), callback);
}

void QuilloHttpHelper::PostBuyProduct(const HttpProductListData& product, const UserData& userData,
                                      ReplyHandler callback) {
    // Declared outside `build`, because the filled parameters are needed after the guard. Writing
    // the key items as JSON may throw; `refuse` then logs the error and gives its text to
    // `callback` before this method returns.
    HttpParams parameters;
    const auto build = [&] {
        parameters = {{"game", kGame},
                      {"productId", product.productId},
                      {"key", EnumName(EGetAndPostDataKey::KeyItems)},
                      {"data", ToJsonText(KeyItemsData::Of(userData))}};
    };
    const auto refuse = [&](const Failure& failure) {
        const std::string text = fmt::format("PostBuyProduct() error:{}\n{}", failure.message, failure.stack);
        DebugManager::LogError(text);
        callback({.success = false, .data = text, .serverTime = 0});
    };
    // The loading page is first shown here, after the parameters have been built, so a refused
    // purchase never puts it up.
    if (Guard(build, refuse)) Post(RequestDefine::BuyProduct_Post, std::move(parameters), BehindLoadingPage(callback));
}

void QuilloHttpHelper::PostEnterFirstLevel() {
    Post(RequestDefine::PostEnterFirstLevel_Post, {{"game", kGame}, {"event", "enterFirstLevel"}},
         {this, [this](const HttpReply& reply) {
              if (reply.success) return DebugManager::Log("上传首次通关事件成功！");
              // Not from inside the call, since a request may fail without ever leaving it.
              ClockTimer::After(0, {this, &QuilloHttpHelper::PostEnterFirstLevel}).Detach();
          }});
}

void QuilloHttpHelper::GetPostcardDot() {
    Get(RequestDefine::PostcardDot_Get, GameOnly(), OnPostcardDot);
}

void QuilloHttpHelper::GetPostcardSeries(ReplyHandler callback) {
    Get(RequestDefine::PostcardSeries_Get, GameOnly(), callback);
}

void QuilloHttpHelper::GetSeriesDetail(std::int64_t seriesId, ReplyHandler callback) {
    Get(RequestDefine::SeriesDetail_Get, ParametersOf(HttpSeriesDetailRequest{kGame, seriesId}), callback);
}

void QuilloHttpHelper::GetPostcardReceive(std::int64_t lastId, ReplyHandler callback) {
    Get(RequestDefine::PostcardReceive_Get, ParametersOf(HttpReceivedRequest{kGame, lastId}), callback);
}

void QuilloHttpHelper::GetPostcardDetails(std::int64_t id, std::int64_t postcardId, ReplyHandler callback) {
    // An `id` of 0 or less becomes an empty optional, which `ParametersOf` leaves out: 7 is sent
    // as the copy's id, while 0 asks by postcard alone.
    const HttpDetailsRequest request{kGame, postcardId, id > 0 ? std::optional(id) : std::nullopt};
    Get(RequestDefine::PostcardDetails_Get, ParametersOf(request), BehindLoadingPage(callback));
}

// The delivery asks this in the background: a player who taps a card meanwhile does not wait behind it.
void QuilloHttpHelper::GetWonCopies(std::int64_t postcardId, ReplyHandler callback) {
    // Goes to the client directly, since `Get` would make an ordinary request. The path is that of
    // `GetPostcardDetails`, and the missing id makes the question cover the whole postcard.
    KavriHttp::Instance()->GetRequestInBackground(UrlOf(RequestDefine::PostcardDetails_Get),
                                                  CompletionFor(this, std::move(callback)),
                                                  ParametersOf(HttpDetailsRequest{kGame, postcardId, std::nullopt}));
}

void QuilloHttpHelper::GetPostcardInfo(std::int64_t postcardId, ReplyHandler callback) {
    Get(RequestDefine::PostcardInfo_Get, ParametersOf(HttpPostcardInfoRequest{kGame, postcardId}), callback);
}

void QuilloHttpHelper::PostPostcardView(std::int64_t id) {
    Post(RequestDefine::PostcardView_Post, ParametersOf(HttpViewPostcardRequest{kGame, id}), OnPostcardViewed);
}

void QuilloHttpHelper::PostAttainPostcard(std::int64_t postcardId, ReplyHandler callback) {
    Post(RequestDefine::AttainPostcard_Post, ParametersOf(HttpAttainPostcardRequest{kGame, postcardId}), callback);
}

void QuilloHttpHelper::PostGetSeriesAward(std::int64_t seriesId, ReplyHandler callback) {
    Post(RequestDefine::GetSeriesAward_Post, ParametersOf(HttpGetSeriesAwardRequest{kGame, seriesId}), callback);
}

void QuilloHttpHelper::StartSendPostcardTimer() {
    // Keeps the running timer and its rhythm; replacing it would start the period afresh with each
    // call.
    if (timeDisposal.IsPending()) return;
    // The client is the owner of the tick, although the function belongs to `PostcardHelper`.
    timeDisposal = ClockTimer::Every(kPostcardResendPeriod, {this, &PostcardHelper::RealSendAttainPostcard});
}

// The last permitted start is worked out once and handed unchanged from round to round, so
// repeated failures cannot extend it.
void QuilloHttpHelper::AskForAWhile(std::function<void(ReplyHandler)> ask, ReplyHandler answered) {
    AskUntil(Clock::Now() + kAskingTime, std::move(ask), std::move(answered));
}

// Plays one round; a failure that leaves enough time plans the next one through the clock. `ask`
// must pass on the handler that it is given, as both the next round and the hiding of the page
// depend on it. `answered` is not called when time runs out, so a caller must not rely on it for
// cleaning up.
void QuilloHttpHelper::AskUntil(Seconds lastStart, std::function<void(ReplyHandler)> ask, ReplyHandler answered) {
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    ask({this, [this, lastStart, ask, answered](const HttpReply& reply) {
             if (reply.success) {
                 // Hidden first, so that `answered` can put up a page of its own.
                 MaskDelayHelper::Ins()->HideHttpLoadingPage();
                 return answered(reply);
             }
             // Compares the time at which the next request would start. With `lastStart` at 20 and
             // a wait of 2, a failure at 18 still leads to a request at 20, while one at 18.5
             // gives up. The limit is on starts: a request begun at 20 may end later.
             if (Clock::Now() + kAskAgainTime > lastStart) {
                 DebugManager::Log("询问结果超时, 留待下次");
                 MaskDelayHelper::Ins()->HideHttpLoadingPage();
                 return PopUpNetworkFailTip();
             }
             // Up again at once: the request may have hidden it as it ended.
             MaskDelayHelper::Ins()->ShowHttpLoadingPage();
             // Captures copies, because this handler may be gone by the time the timer fires.
             const auto again = [this, lastStart, ask, answered] { AskUntil(lastStart, ask, answered); };
             ClockTimer::After(kAskAgainTime, {this, again}).Detach();
         }});
}

void QuilloHttpHelper::PopUpNetworkFailTip() {
    AppBridge::Instance()->Toast(AssetsLobbyCoreApp::LobbyText(kLoadFailedText));
}

}  // namespace QuillonApp
