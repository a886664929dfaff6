#pragma once

#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/TableRows.h"
#include "lobby/patch/ILoadingPage.h"

namespace AssetsLobbyCoreApp {

/// What the loading windows share: creating one commits the launch, and it loads the game's scene in the end.
class LoadingWindow : public BaseUI, public ILoadingPage {
public:
    void SetDownloadState(const std::string& state) final;
    void ResourcesInitialized() final;
    void DownloadInGameResources(Action endAct) final;
    using ILoadingPage::DownloadInGameResources;

    /// The share of the whole bar: the lobby's package fills the first 30 %, and the game's the rest.
    static float OverallProgress(int loadedCnt, int totalCnt);

protected:
    /// Before the launch is committed.
    virtual void SetUp(const EGameAssetInfo& game) = 0;
    virtual void ShowText(const std::string& text) = 0;
    virtual void RunBarToFull(Seconds duration) = 0;

    Action retryAction;

private:
    void OnAwake() final;
    void EnterGameScene();

    EGameAssetInfo _eGameAssetInfo;
};

}  // namespace AssetsLobbyCoreApp
