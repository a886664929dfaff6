/*
 * Runs a loading window that shows either its loading panel or its retry panel. `SetUp` finds the
 * parts and measures the full bar before any progress is shown. The width of the filled part is
 * itself the record of progress: `ShowProgress` writes it and `Progress` reads it back, so a fill
 * starts from what is on screen.
 */
#include "lobby/patch/ZamboLoadingCanvas.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/extensions/DebugManager.h"
#include "lobby/launch/GameManager.h"
#include "platform/engine/tween/Tween.h"

namespace AssetsLobbyCoreApp {
namespace {

// A part already set by the layout is kept. The parent must have been found before, which fixes
// the order of calls in `FindParts`.
template <class T>
void FindPart(Ref<T>& part, const Ref<Component>& parent, std::string_view path) {
    if (!part) part = parent->Host().Find(path)->GetComponent<T>();
}

}  // namespace

void ZamboLoadingCanvas::FindParts() {
    const Ref<Transform> table = GetTransform()->Child(0);
    FindPart(RetryPanel, table, "RetryPanel");
    FindPart(Btn_Close, RetryPanel, "BtnParent/Btn_Close");
    FindPart(Btn_Retry, RetryPanel, "BtnParent/Btn_Retry");
    FindPart(LoadingPanel, table, "LoadingPanel");
    FindPart(Image_SliderBar, LoadingPanel, "Image_SliderBar");
    FindPart(Image_Slider, Image_SliderBar, "Image_Slider");
    FindPart(Text_Progress, Image_SliderBar, "Text_Progress");
    FindPart(Text_Desc, Image_SliderBar, "Text_Desc");
}

void ZamboLoadingCanvas::SetUp(const EGameAssetInfo& /*game*/) {
    FindParts();
    ShowRetryPanel(false);
    _sliderBarWidth = Image_SliderBar->Size().x;
    ShowProgress(0);
    ShowText("");
    Btn_Retry->onClick.Add({this, &ZamboLoadingCanvas::OnRetry});
    Btn_Close->onClick.Add({this, &ZamboLoadingCanvas::OnClose});
}

void ZamboLoadingCanvas::ShowRetryPanel(bool show) {
    LoadingPanel->Host().SetActive(!show);
    RetryPanel->Host().SetActive(show);
}

void ZamboLoadingCanvas::OnRetry() {
    // The loading panel returns before the action runs, so an error reported from within the
    // action can still bring up the retry panel.
    ShowRetryPanel(false);
    retryAction();
}

void ZamboLoadingCanvas::OnClose() {
    GameManager::Instance()->CallAppExitGame();
}

void ZamboLoadingCanvas::SetNetWrong(Action retryAct) {
    retryAction = std::move(retryAct);
    Btn_Close->Host().SetActive(LobbyAppManager::Instance()->IsRoomAdmin);
    ShowRetryPanel(true);
}

void ZamboLoadingCanvas::ShowProgress(float progress) {
    // The text is rounded but the bar is not: 0.456 shows `46%`, and fills 182.4 of a bar 400
    // wide.
    Text_Progress->SetText(fmt::format("{}%", std::lround(progress * 100)));
    Image_Slider->SetWidth(progress * _sliderBarWidth);
}

void ZamboLoadingCanvas::DownloadProgress(int loadedCnt, int totalCnt, float loadedBytes, float /*totalBytes*/) {
    ShowProgress(OverallProgress(loadedCnt, totalCnt));
    DebugManager::Log(fmt::format("loadedBytes = {}", loadedBytes));
}

void ZamboLoadingCanvas::RunBarToFull(Seconds duration) {
    if (Progress() >= 1) return;
    Tween::To(Ref(this), &ZamboLoadingCanvas::Progress, &ZamboLoadingCanvas::ShowProgress, 1.0F, duration)
        .SetEase(Ease::Linear);
}

}  // namespace AssetsLobbyCoreApp
