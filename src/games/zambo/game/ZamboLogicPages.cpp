/*
 * Opens the host's web pages and works out their addresses. ReadAddresses must run first, as
 * OnCreate has it do, because OpenWebUrl puts ZamboWebHostUrl before relative paths. Pages about a
 * period go through OpenPeriodPage, which needs Invest. OpenWebUrl records the kind of page in
 * m_appPageType, by which CloseWebview later decides what to close; the address it returns goes to
 * the tracker.
 */
#include "framework/bridge/AppBridge.h"
#include "framework/extensions/EncryptTool.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/game/ZamboTracker.h"
#include "platform/base/Runtime.h"

namespace Zambo {
namespace {

/// The game's pages among the host's web resources.
constexpr int kWebResourceId = 6;
constexpr int kFullScreen = 0;
constexpr int kHalfHeight = 1;
constexpr const char* kPageBackground = "#F2000000";

const char* DrawHostSetting(KavriEnvType environment) {
    switch (environment) {
        case KavriEnvType::Release: return "zambo/drawHosts/release";
        case KavriEnvType::AUDIT: return "zambo/drawHosts/audit";
        default: return "zambo/drawHosts/other";
    }
}

}  // namespace

/// Pages for which the settings name no host are looked for on the environment's own.
void ZamboLogic::ReadAddresses() {
    // Set first because both lookups below fall back on it.
    KavriHostUrl = KavriEnv::GetKavriServerWebHost(KavriEnvType);
    ZamboHelper::Log("Game Env: " + KavriHostUrl);
    _zamboWebHostUrl = Settings::Text("zambo/webHost").value_or(KavriHostUrl);
    ZamboWebHostUrl = KavriEnv::FormatUrl(_zamboWebHostUrl, KavriEnvType);
    const std::string drawHost = Settings::Text(DrawHostSetting(KavriEnvType)).value_or(KavriHostUrl);
    ZamboDrawUrl = KavriEnv::FormatUrl(drawHost, KavriEnvType) + "/lucky-draw";
}

void ZamboLogic::ShowGameRule() {
    // The rules need no period, so this page opens even before a snapshot.
    const std::string path = "game-rules";
    ZamboHelper::Log("游戏规则: " + path);
    ZamboTracker::TrackClickMoreBtn(
        "rule", OpenWebUrl(path, kHalfHeight, true, kWebResourceId, {{"path", path}}, AppPageType::OtherWebview));
}

void ZamboLogic::ShowTodayRank() {
    OpenPeriodPage("今日排行: ", "today-ranking", AppPageType::OtherWebview, "rank");
}

void ZamboLogic::ShowHistory() {
    OpenPeriodPage("历史结果: ", "history-results", AppPageType::OtherWebview, "history");
}

void ZamboLogic::ShowBettingRecord() {
    OpenPeriodPage("押注记录: ", "betting-record", AppPageType::OtherWebview, "record");
}

void ZamboLogic::ShowAllPlayer() {
    OpenPeriodPage("在玩人数: ", "playing-number", AppPageType::NeedCloseWebview, "players");
}

void ZamboLogic::ShowLuckyLottery() {
    // ZamboDrawUrl is already a full address, so no host is put before it.
    ZamboHelper::Log("幸运抽奖: " + ZamboDrawUrl);
    ZamboTracker::TrackClickMoreBtn(
        "lottery", OpenWebUrl(ZamboDrawUrl, kFullScreen, false, 0, nullptr, AppPageType::OtherWebview));
}

void ZamboLogic::OpenPeriodPage(const char* logLabel, const char* path, AppPageType appPageType, const char* funcName) {
    if (!RequireInvest()) return;
    // The parentheses make a std::string before path is added; two bare character pointers cannot
    // be added. Period 1024 gives "?period=MTAyNA==", while param below carries the plain number.
    const std::string url = path + ("?period=" + EncryptTool::GetBase64Encode(std::to_string(Invest->period)));
    ZamboHelper::Log(logLabel + url);
    const Json param = {{"period", Invest->period}, {"path", path}};
    ZamboTracker::TrackClickMoreBtn(funcName, OpenWebUrl(url, kHalfHeight, true, kWebResourceId, param, appPageType));
}

std::string ZamboLogic::OpenWebUrl(std::string url, int isWebHalf, bool isAddHost, int resId, const Json& param,
                                   AppPageType appPageType) {
    m_appPageType = appPageType;
    if (isAddHost) url = ZamboWebHostUrl + "/" + url;
    AppBridge::Instance()->OpenWebview(url, {}, isWebHalf, resId, param, kPageBackground);
    return url;
}

void ZamboLogic::CloseWebview(bool isForceClose) {
    // Unforced, a bet dialog or the all-players page is closed if it is the kind opened last, and
    // an OtherWebview page stays open. Forced, both calls are made whatever was opened.
    if (isForceClose || m_appPageType == AppPageType::AppBetDialog) AppBridge::Instance()->ZamboCloseBetDialog();
    if (isForceClose || m_appPageType == AppPageType::NeedCloseWebview) AppBridge::Instance()->CloseAllWebView();
}

}  // namespace Zambo
