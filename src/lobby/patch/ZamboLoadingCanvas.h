/*
 * Declares a loading window that draws progress as the width of a bar and offers a retry panel on
 * network errors. Its parts may come from the layout or be looked up by name during `SetUp`, which
 * has to run before the other calls use them.
 */
#pragma once

#include "lobby/patch/LoadingWindow.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

/// The card game's loading window. Only the room's administrator may leave through it.
class ZamboLoadingCanvas final : public LoadingWindow {
public:
    static constexpr const char* PatchWindowName = "UI/LoadingPage/ZamboLoadingCanvas";

    static void Open() { LobbyPages::Open(PatchWindowName); }
    static void Close() { LobbyPages::Close(PatchWindowName); }

    std::string GetUIType() const override { return PatchWindowName; }
    void SetNetWrong(Action retryAct) override;
    void SetDiskAvailableStorage(Action /*retryAct*/) override {}
    void DownloadProgress(int loadedCnt, int totalCnt, float loadedBytes, float totalBytes) override;
    void DownloadInGameResources(float /*progress*/, const std::string& /*desc*/) override {}
    using LoadingWindow::DownloadInGameResources;

private:
    void SetUp(const EGameAssetInfo& game) override;
    void ShowText(const std::string& text) override { Text_Desc->SetText(text); }
    void RunBarToFull(Seconds duration) override;

    void FindParts();
    // The filled share of the bar: a fill of 100 on a bar of 400 gives 0.25. It means something
    // only after `SetUp`, because the divisor is zero until then.
    float Progress() const { return Image_Slider->Size().x / _sliderBarWidth; }
    void ShowProgress(float progress);
    void ShowRetryPanel(bool show);
    void OnRetry();
    void OnClose();

    // Those that the layout leaves empty are found by name under the first child.
    Ref<RectTransform> RetryPanel;
    Ref<Button> Btn_Close;
    Ref<Button> Btn_Retry;
    Ref<RectTransform> LoadingPanel;
    Ref<RectTransform> Image_SliderBar;
    Ref<RectTransform> Image_Slider;
    Ref<Text> Text_Progress;
    Ref<Text> Text_Desc;

    // Full width of the bar, measured once in `SetUp`; a later change of layout is not followed.
    float _sliderBarWidth = 0;

    KILN_FIELDS(ZamboLoadingCanvas, TreeNodeMono, RetryPanel, Btn_Close, Btn_Retry, LoadingPanel, Image_SliderBar,
                Image_Slider, Text_Progress, Text_Desc)
};

}  // namespace AssetsLobbyCoreApp
