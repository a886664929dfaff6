/*
 * Declares the default loading window, which is opened and closed by its page path and driven
 * through the `LoadingWindow` overrides. Its scene parts are references listed in `KILN_FIELDS`,
 * while the fill tween is plain run-time state.
 */
#pragma once

#include "lobby/patch/LoadingWindow.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/Slider.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/tween/Tween.h"

namespace AssetsLobbyCoreApp {

// `None` and `Success` hide the loading parts and the message box alike. The two `Fail` values
// open the same box with different text.
enum class LoadingStatus { None, Loading, Success, Fail, Fail_DiskAvailableStorage };

/// The default loading window, dressed by the game's row of the game table.
class PatchWindowCanvas final : public LoadingWindow {
public:
    // Opening, closing and `GetUIType` all use this one path, so they must keep sharing it.
    static constexpr const char* PatchWindowName = "UI/LoadingPage/PatchWindowCanvas";

    static void Open() { LobbyPages::Open(PatchWindowName); }
    static void Close() { LobbyPages::Close(PatchWindowName); }

    std::string GetUIType() const override { return PatchWindowName; }
    void SetNetWrong(Action retryAct) override;
    void SetDiskAvailableStorage(Action retryAct) override;
    void DownloadProgress(int loadedCnt, int totalCnt, float loadedBytes, float totalBytes) override;
    void DownloadInGameResources(float progress, const std::string& desc) override;
    using LoadingWindow::DownloadInGameResources;

private:
    void SetUp(const EGameAssetInfo& game) override;
    void ShowText(const std::string& text) override { LoadingTips->SetText(text); }
    void RunBarToFull(Seconds duration) override;

    void UpdateGameView(const EGameAssetInfo& game);
    void InitLoadingStatus(LoadingStatus status);
    void ShowMessageBox(LoadingStatus status);
    void OnRetry();
    void OnReturn();

    Ref<SceneObject> MessageBoxObj;
    Ref<Text> MessageBoxTitle;
    Ref<Text> MessageBoxTip;
    Ref<Button> ReturnButton;
    Ref<Button> RetryButton;
    Ref<Slider> ProgressSlider;
    Ref<Text> LoadingTips;
    Ref<Image> GameIcon;
    Ref<Image> TitleIcon;
    Ref<RawImage> BgImage;

    // The last fill started by `RunBarToFull`, kept so that `DownloadInGameResources` can stop it.
    Tween filling;

    KILN_FIELDS(PatchWindowCanvas, TreeNodeMono, MessageBoxObj, MessageBoxTitle, MessageBoxTip, ReturnButton,
                RetryButton, ProgressSlider, LoadingTips, GameIcon, TitleIcon, BgImage)
};

}  // namespace AssetsLobbyCoreApp
