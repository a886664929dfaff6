#include "lobby/patch/LoadingWindow.h"

#include "framework/extensions/DebugManager.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/SceneManager.h"
#include "framework/scheduling/TimerManager.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/launch/GameManager.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr float kLobbyShare = 0.3F;
constexpr Seconds kFinishTime = 0.25;

bool IsPatchingLobby() {
    return GameManager::Instance()->DownloadCount == 0;
}

}  // namespace

void LoadingWindow::OnAwake() {
    BaseUI::OnAwake();
    if (const EGameAssetInfo* game = LobbyAppManager::Instance()->GetGameInfoConfig()) _eGameAssetInfo = *game;
    SetUp(_eGameAssetInfo);
    GameManager::Instance()->EnterGameFinish();
}

float LoadingWindow::OverallProgress(int loadedCnt, int totalCnt) {
    const float share = totalCnt > 0 ? static_cast<float>(loadedCnt) / static_cast<float>(totalCnt) : 1;
    return IsPatchingLobby() ? share * kLobbyShare : kLobbyShare + share * (1 - kLobbyShare);
}

void LoadingWindow::SetDownloadState(const std::string& state) {
    ShowText(IsPatchingLobby() ? LobbyText(ELanguageKey::正在加载初始资源) : state);
}

void LoadingWindow::ResourcesInitialized() {
    ShowText(LobbyText(ELanguageKey::进入游戏中));
    RunBarToFull(kFinishTime);
    TimerManager::Register(this, kFinishTime, {this, &LoadingWindow::EnterGameScene}, true);
}

void LoadingWindow::EnterGameScene() {
    DebugManager::Log("资源加载完成...");
    AssetPackageManager::SetDefaultPackage(_eGameAssetInfo.AssetPackageName, true);
    GetSceneManager()->LoadScene(_eGameAssetInfo.MainSceneName, EnumSceneLoadType::AssetPackage);
}

void LoadingWindow::DownloadInGameResources(Action endAct) {
    DebugManager::Log("进入游戏？？");
    endAct();
}

}  // namespace AssetsLobbyCoreApp
