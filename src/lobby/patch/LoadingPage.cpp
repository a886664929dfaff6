#include "lobby/patch/LoadingPage.h"

#include "framework/analytics/EventReportManager.h"
#include "framework/extensions/DebugManager.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/launch/GameManager.h"
#include "lobby/launch/GatewayAddress.h"
#include "lobby/patch/PatchWindowCanvas.h"
#include "lobby/patch/ZamboLoadingCanvas.h"
#include "platform/base/Runtime.h"

namespace AssetsLobbyCoreApp {
namespace {

using namespace AssetsLobbyDefines;
using namespace InGameEventDefine;
using namespace PatchEventDefine;
using namespace UserEventDefine;

void ChooseHosts(const LobbyAppManager& lobby) {
    const KavriEnv::KavriEnvType environment = lobby.AppEnvType();
    KavriUrl::HttpsAddress() = lobby.RuntimeGameCode() == EnumGameCode::TarvoMatch
                                   ? KavriEnv::GetGameWebApiHost(environment)
                                   : KavriEnv::GetKavriServerHost(environment);
    KavriUrl::AssetPackageAddress() = lobby.IsLocalAssetsUrl ? Settings::RequireText("contentHosts/local") + "/Bundles"
                                                             : KavriEnv::GetCDNHost(environment);
}

/// The room game logs in even when its version is pinned, and then the pinned versions win.
void ApplyPinnedVersions(LobbyAppManager& lobby, DB_GameLoginInfo& info) {
    const bool isRoomGame = lobby.RuntimeGameCode() == EnumGameCode::TarvoMatch;
    const auto pinned = GameManager::Instance()->Config().PinnedVersion(EnumGameCode::TarvoMatch);
    if (!isRoomGame || !pinned) return lobby.SetGameAssetsVersion(info);

    info.AssetsVersion = pinned->AssetsVersion;
    lobby.SetGameAssetsVersion(*pinned);
    if (const auto lobbyVersion = lobby.GetLobbyAssetsVersion()) {
        info.LobbyVersion = lobbyVersion->AssetsVersion;
    } else {
        DebugManager::LogError("无法获取大厅资源版本号");
    }
}

}  // namespace

template <class Message, class Handler>
void LoadingPage::WhileShowing(Handler handler) {
    _eventGroup.AddListener<Message>([this, handler](const Message& message) {
        if (page) handler(*page, message);
    });
}

template <class Failure, class Retry>
void LoadingPage::OfferRetry() {
    WhileShowing<Failure>([](ILoadingPage& window, const Failure&) { window.SetNetWrong(&Retry::SendEventMessage); });
}

void LoadingPage::Listen() {
    OfferRetry<InitializeFailed, UserTryInitialize>();
    OfferRetry<PatchManifestUpdateFailed, UserTryUpdatePatchManifest>();
    OfferRetry<WebFileDownloadFailed, UserTryDownloadWebFiles>();
    WhileShowing<PackageVersionUpdateFailed>([this](ILoadingPage& window, const auto&) {
        window.SetNetWrong(_gameLoginCallBack ? Action(this, &LoadingPage::StartRequestGameLoginInfo)
                                              : Action(&UserTryUpdatePackageVersion::SendEventMessage));
    });
    WhileShowing<PatchStatesChange>(
        [](ILoadingPage& window, const auto& step) { window.SetDownloadState(LobbyText(step.lanID)); });
    WhileShowing<FoundUpdateFiles>([](ILoadingPage&, const auto&) { UserBeginDownloadWebFiles::SendEventMessage(); });
    WhileShowing<DownloadProgressUpdate>([](ILoadingPage& window, const auto& update) {
        window.DownloadProgress(update.CurrentDownloadCount, update.TotalDownloadCount,
                                static_cast<float>(update.CurrentDownloadSizeBytes),
                                static_cast<float>(update.TotalDownloadSizeBytes));
    });
    WhileShowing<SceneEventDefine::ResourcesInitializedEvent>(
        [](ILoadingPage& window, const auto&) { window.ResourcesInitialized(); });
    WhileShowing<InGameResources>(
        [](ILoadingPage& window, const auto& step) { window.DownloadInGameResources(step.Progress, step.Desc); });
    WhileShowing<InGameResourcesFail>(
        [](ILoadingPage& window, const auto& failure) { window.SetNetWrong(failure.retryEvent); });
    WhileShowing<InGameResourcesFinish>(
        [](ILoadingPage& window, const auto& finish) { window.DownloadInGameResources(finish.act); });
}

void LoadingPage::OpenPage() {
    _eventGroup.RemoveAllListeners();
    Listen();
    const bool isCardGame = LobbyAppManager::Instance()->RuntimeGameCode() == EnumGameCode::Zambo;
    PageName = isCardGame ? ZamboLoadingCanvas::PatchWindowName : PatchWindowCanvas::PatchWindowName;
    page = LobbyPages::Open(PageName).As<LoadingWindow>();
}

void LoadingPage::ClosePage() {
    _gameLoginCallBack = nullptr;
    _eventGroup.RemoveAllListeners();
    LobbyPages::Close(PageName);
    page = nullptr;
}

void LoadingPage::RequestRemoteAssetsVersion(LobbyAppManager::LoginCallback callback) {
    _gameLoginCallBack = std::move(callback);
    StartRequestGameLoginInfo();
}

void LoadingPage::StartRequestGameLoginInfo() {
    LobbyAppManager& lobby = *LobbyAppManager::Instance();
    const EnumGameCode game = lobby.RuntimeGameCode();
    EventReportManager::Instance()->ReportLog(EnumName(game) + " 获取最新的资源版本");
    if (page) page->SetDownloadState(LobbyText(ELanguageKey::获取最新的资源版本));
    ChooseHosts(lobby);

    lobby.RuntimeAssetsVersion = GameManager::Instance()->Config().PinnedVersion(game);
    if (!lobby.RuntimeAssetsVersion || game == EnumGameCode::TarvoMatch) {
        return lobby.RequestGameLoginInfo({this, &LoadingPage::OnGameResVerResponse});
    }
    HandOver({.GameCode = game,
              .AssetsCDNUrl = KavriUrl::AssetPackageAddress(),
              .AssetsVersion = lobby.RuntimeAssetsVersion->AssetsVersion,
              .LobbyVersion = lobby.GetLobbyAssetsVersion().value_or(DB_GameAssetsVersion()).AssetsVersion});
}

void LoadingPage::OnGameResVerResponse(const std::optional<DB_GameLoginInfo>& answer) {
    if (!_gameLoginCallBack) return;
    LobbyAppManager& lobby = *LobbyAppManager::Instance();
    if (!answer) {
        if (page) page->SetDownloadState(LobbyText(ELanguageKey::资源版本号更新失败));
        PackageVersionUpdateFailed::SendEventMessage();
        return DebugManager::LogError(EnumName(lobby.RuntimeGameCode()) + " 拉取游戏登录信息或版本号失败..");
    }
    DB_GameLoginInfo info = *answer;
    SetGatewayAddress(info.GatWayUrl);
    ApplyPinnedVersions(lobby, info);
    if (!lobby.IsLocalAssetsUrl) KavriUrl::AssetPackageAddress() = info.AssetsCDNUrl;
    HandOver(info);
}

void LoadingPage::HandOver(const DB_GameLoginInfo& info) {
    std::exchange(_gameLoginCallBack, nullptr)(info);
}

}  // namespace AssetsLobbyCoreApp
