#include "games/quillon/server/QuilloHttpHelper.h"

#include "framework/bridge/AppBridge.h"
#include "framework/server/KavriHttp.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/server/RequestDefine.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "platform/base/Guard.h"

namespace QuillonApp {
namespace {

using namespace RequestStruct;

constexpr const char* kGame = "Quillon";
constexpr int kLoadFailedText = 11022;

std::string UrlOf(const char* path) {
    return AssetsLobbyCoreApp::AssetsLobbyDefines::KavriUrl::HttpsAddress() + path;
}

/// Owned by the client, so that nothing is heard after the teardown.
KavriHttp::Completion CompletionFor(const QuilloHttpHelper* client, ReplyHandler callback) {
    return {client, [callback](bool success, const std::string& data, std::int64_t serverTime, const std::any&) {
                callback({success, data, serverTime});
            }};
}

void LogOutcome(const HttpReply& reply, const char* resType) {
    DebugManager::LogGreen(fmt::format("isSuccess = {}, result = {}, serverTime = {}, resType = {}",
                                       ToLogText(reply.success), reply.data, reply.serverTime, resType));
}

void LogUpload(const std::string& json) {
    DebugManager::LogOrgange("发送上报的json数据■:" + json);
}

/// Queues the stage, and reports it together with those that are still waiting.
HttpCompleteData ReportClear(const UserData& userData, const LevelInfos& level) {
    const int week = DateTimeUtils::GetWeekStart_yyyyMMdd();
    const HttpSaveRankData rank{.period = week,
                                .type = "complete",
                                .total = userData.LevelData.GetTotalClearLevelNum(),
                                .weekly = userData.WeekRecordData.GetWeekLevelClearNum(week)};
    auto& queue = PlayerInfoPrefs::Get<TobeUploadLevelData>();
    queue.AddClearStageData(static_cast<int>(level.styleType), level.LevelId,
                            DateTimeUtils::GetUtcTimestampInMilliseconds());
    return {{rank}, queue.GetDataList()};
}

void OnPostcardDot(const HttpReply& reply) {
    LogOutcome(reply, "HttpPostcardDotResponse");
    if (!reply.success) return DebugManager::Log("请求游戏首页-明信片状态状态失败, result=" + reply.data);
    const auto announce = [&] {
        const auto counters = reply.Read<HttpPostcardDotResponse>();
        DebugManager::LogYellow(ToJsonText(counters));
        DataEventListener::Hander()->Sender(PostcardDotEvent{.data = counters});
    };
    Guard(announce, [&](const Failure& failure) {
        DebugManager::LogError(fmt::format("请求游戏首页-明信片状态状态异常, result={}, ex = {}\nStack = {}",
                                           reply.data, failure.message, failure.stack));
    });
}

void OnPostcardViewed(const HttpReply& reply) {
    LogOutcome(reply, "HttpPostcardViewResponse");
    if (!reply.success) return DebugManager::Log("请求明信片已查看失败, result=" + reply.data);
    if (reply.data.empty()) return;
    Guard([&] { DebugManager::LogYellow(FromJsonText<RawJson>(reply.data).text); },
          [&](const Failure& failure) {
              DebugManager::LogError(fmt::format("请求明信片已查看异常, StackTrack = {}\n ex = {}, result = {}",
                                                 failure.stack, failure.message, reply.data));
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

ReplyHandler QuilloHttpHelper::BehindLoadingPage(ReplyHandler callback) {
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    return [callback](const HttpReply& reply) {
        MaskDelayHelper::Ins()->HideHttpLoadingPage();
        callback(reply);
    };
}

void QuilloHttpHelper::GetUserData(ReplyHandler finish) {
    Get(RequestDefine::UserData_Get, {{"game", kGame}, {"key", EnumName(EGetAndPostDataKey::BaseData)}},
        [finish](const HttpReply& reply) {
            LogOutcome(reply, "HttpUserDataResponse");
            finish(reply);
        });
}

void QuilloHttpHelper::GetKeyItemsData(ReplyHandler finish) {
    Get(RequestDefine::UserData_Get, {{"game", kGame}, {"key", EnumName(EGetAndPostDataKey::KeyItems)}}, finish);
}

void QuilloHttpHelper::PostSaveUserData(UserData& userData, const LevelInfos* clearLevelInfos) {
    ++userData.TotalDataVersion;
    PlayerInfoPrefs::SetUserData(userData);

    HttpSaveDataRequest request{ToJsonText(userData), kGame, std::nullopt};
    HttpParams form{{"key", EnumName(EGetAndPostDataKey::BaseData)}, {"data", request.data}, {"game", kGame}};
    HttpCompleteData complete;
    if (clearLevelInfos) {
        complete = ReportClear(userData, *clearLevelInfos);
        request.complete = ToJsonText(complete);
        form["complete"] = *request.complete;
    }
    LogUpload(ToJsonText(request));
    Post(RequestDefine::SaveUserData_Post, std::move(form), [carried = complete.stages](const HttpReply& reply) {
        LogOutcome(reply, "HttpSaveDataResponse");
        if (!reply.success) return;
        DebugManager::LogRed("TODO 成功上报用户数据并保存成功");
        if (!carried.empty()) PlayerInfoPrefs::Get<TobeUploadLevelData>().RemoveStages(carried);
    });
}

void QuilloHttpHelper::PostKeyItemsData(const UserData& userData, ReplyHandler finish) {
    const auto keyItems = KeyItemsData::Of(userData);
    const std::string json = ToJsonText(keyItems);
    LogUpload(json);
    PlayerInfoPrefs::SetKeyItemsData(keyItems);
    Post(RequestDefine::SaveUserData_Post,
         {{"key", EnumName(EGetAndPostDataKey::KeyItems)}, {"game", kGame}, {"data", json}}, finish);
}

void QuilloHttpHelper::GetProducts(ReplyHandler callback) {
    Get(RequestDefine::Products_Get, {{"game", kGame}}, callback);
}

void QuilloHttpHelper::PostBuyProduct(const HttpProductListData& product, const UserData& userData,
                                      ReplyHandler callback) {
    Post(RequestDefine::BuyProduct_Post,
         {{"game", kGame},
          {"productId", product.productId},
          {"key", EnumName(EGetAndPostDataKey::KeyItems)},
          {"data", ToJsonText(KeyItemsData::Of(userData))}},
         BehindLoadingPage(callback));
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
    Get(RequestDefine::PostcardDot_Get, {{"game", kGame}}, OnPostcardDot);
}

void QuilloHttpHelper::GetPostcardSeries(ReplyHandler callback) {
    Get(RequestDefine::PostcardSeries_Get, {{"game", kGame}}, callback);
}

void QuilloHttpHelper::GetSeriesDetail(std::int64_t seriesId, ReplyHandler callback) {
    Get(RequestDefine::SeriesDetail_Get, {{"game", kGame}, {"seriesId", seriesId}}, callback);
}

void QuilloHttpHelper::GetPostcardReceive(std::int64_t lastId, ReplyHandler callback) {
    Get(RequestDefine::PostcardReceive_Get, {{"game", kGame}, {"lastId", lastId}}, callback);
}

void QuilloHttpHelper::GetPostcardDetails(std::int64_t id, std::int64_t postcardId, ReplyHandler callback) {
    HttpParams parameters{{"game", kGame}, {"postcardId", postcardId}};
    if (id > 0) parameters["id"] = id;
    Get(RequestDefine::PostcardDetails_Get, std::move(parameters), BehindLoadingPage(callback));
}

void QuilloHttpHelper::GetPostcardInfo(std::int64_t postcardId, ReplyHandler callback) {
    Get(RequestDefine::PostcardInfo_Get, {{"game", kGame}, {"postcardId", postcardId}}, callback);
}

void QuilloHttpHelper::PostPostcardView(std::int64_t id) {
    Post(RequestDefine::PostcardView_Post, {{"game", kGame}, {"id", id}}, OnPostcardViewed);
}

void QuilloHttpHelper::PostAttainPostcard(std::int64_t postcardId, ReplyHandler callback) {
    Post(RequestDefine::AttainPostcard_Post, {{"game", kGame}, {"postcardId", postcardId}}, callback);
}

void QuilloHttpHelper::PostGetSeriesAward(std::int64_t seriesId, ReplyHandler callback) {
    Post(RequestDefine::GetSeriesAward_Post, {{"game", kGame}, {"seriesId", seriesId}}, callback);
}

void QuilloHttpHelper::StartSendPostcardTimer() {
    if (timeDisposal.IsPending()) return;
    timeDisposal = ClockTimer::Every(kPostcardResendPeriod, {this, &PostcardHelper::RealSendAttainPostcard});
}

void QuilloHttpHelper::AskUntilAnswered(std::function<void(ReplyHandler)> ask, ReplyHandler answered) {
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    ask({this, [this, ask, answered](const HttpReply& reply) {
             if (!reply.success) {
                 // Up again at once: the request may have hidden it as it ended.
                 MaskDelayHelper::Ins()->ShowHttpLoadingPage();
                 const auto again = [this, ask, answered] { AskUntilAnswered(ask, answered); };
                 ClockTimer::After(kAskAgainTime, {this, again}).Detach();
                 return;
             }
             MaskDelayHelper::Ins()->HideHttpLoadingPage();
             answered(reply);
         }});
}

void QuilloHttpHelper::PopUpNetworkFailTip() {
    AppBridge::Instance()->Toast(AssetsLobbyCoreApp::LobbyText(kLoadFailedText));
}

}  // namespace QuillonApp
