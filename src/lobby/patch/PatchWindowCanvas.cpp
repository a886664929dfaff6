/*
 * Dresses the loading window with a game's title, icon and colour, and switches it between a
 * loading view and a message box that offers retry and exit. Both error calls store their retry
 * action and then go through `InitLoadingStatus`, which makes the switch. The bar is moved either
 * directly by progress reports or by a linear tween that fills it.
 */
#include "lobby/patch/PatchWindowCanvas.h"

#include "framework/extensions/MethodExtension.h"
#include "framework/resources/ImageExtension.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/launch/GameManager.h"
#include "platform/engine/assets/Resources.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr const char* kStorageNeeded = "300 MB";

// When the language is `ZH_TW` and the `ZH_HK` folder holds the same file, the `ZH_HK` picture is
// used; otherwise each language uses its own folder. The trial load happens for `ZH_TW` only, as
// `&&` stops at the first test.
std::string TitlePath(const std::string& folder, const std::string& file) {
    const auto pathIn = [&](EnumLanguage language) {
        return folder + "TitleImages/" + EnumName(language) + "/" + file;
    };
    const EnumLanguage language = LobbyAppManager::Instance()->RuntimeLanguage();
    const bool sharesHongKongs =
        language == EnumLanguage::ZH_TW && Resources::Load<Texture>(pathIn(EnumLanguage::ZH_HK));
    return pathIn(sharesHongKongs ? EnumLanguage::ZH_HK : language);
}

}  // namespace

void PatchWindowCanvas::SetUp(const EGameAssetInfo& game) {
    UpdateGameView(game);
    InitLoadingStatus(LoadingStatus::Loading);
    ReturnButton->onClick.Add({this, &PatchWindowCanvas::OnReturn});
    RetryButton->onClick.Add({this, &PatchWindowCanvas::OnRetry});
}

void PatchWindowCanvas::UpdateGameView(const EGameAssetInfo& game) {
    const std::string folder = "LoadPage/" + EnumName(game.EnumGameCode) + "/";
    MethodExtension::UpdateImageSprite(TitleIcon, TitlePath(folder, game.TitleImage));
    MethodExtension::UpdateImageSprite(GameIcon, folder + "IconImages/" + game.IconImage);
    BgImage->SetColor(MethodExtension::HtmlStringToColor(game.BgColor));
}

void PatchWindowCanvas::InitLoadingStatus(LoadingStatus status) {
    LoadingTips->Host().SetActive(status == LoadingStatus::Loading);
    GameIcon->Host().SetActive(status == LoadingStatus::Loading);
    if (status == LoadingStatus::Fail || status == LoadingStatus::Fail_DiskAvailableStorage) {
        ShowMessageBox(status);
    } else {
        MessageBoxObj->SetActive(false);
    }
}

void PatchWindowCanvas::ShowMessageBox(LoadingStatus status) {
    MessageBoxTip->SetText(status == LoadingStatus::Fail_DiskAvailableStorage
                               ? Strings::Substitute(LobbyText(ELanguageKey::存储空间不足), {kStorageNeeded})
                               : LobbyText(ELanguageKey::加载失败请重试));
    MessageBoxTitle->SetText(LobbyText(ELanguageKey::系统提示));
    ReturnButton->GetComponentInChildren<Text>(true)->SetText(LobbyText(ELanguageKey::退出游戏));
    RetryButton->GetComponentInChildren<Text>(true)->SetText(LobbyText(ELanguageKey::重试));
    // Shown last, so the box does not appear with the texts of an earlier error.
    MessageBoxObj->SetActive(true);
}

void PatchWindowCanvas::OnRetry() {
    // The view is reset before the action runs. If the action fails at once and opens the box
    // again, the other order would hide it.
    InitLoadingStatus(LoadingStatus::Loading);
    retryAction();
}

void PatchWindowCanvas::OnReturn() {
    GameManager::Instance()->CallAppExitGame();
}

void PatchWindowCanvas::SetNetWrong(Action retryAct) {
    retryAction = std::move(retryAct);
    InitLoadingStatus(LoadingStatus::Fail);
}

void PatchWindowCanvas::SetDiskAvailableStorage(Action retryAct) {
    retryAction = std::move(retryAct);
    InitLoadingStatus(LoadingStatus::Fail_DiskAvailableStorage);
}

// Only the file counts move the bar; the byte figures are ignored.
void PatchWindowCanvas::DownloadProgress(int loadedCnt, int totalCnt, float /*loadedBytes*/, float /*totalBytes*/) {
    ProgressSlider->SetValue(OverallProgress(loadedCnt, totalCnt));
}

void PatchWindowCanvas::RunBarToFull(Seconds duration) {
    // The callbacks hold their own reference to the slider, so they do not reach through the
    // window.
    const Ref<Slider> bar = ProgressSlider;
    filling = Tween::To(
                  bar, [bar] { return bar->Value(); }, [bar](float value) { bar->SetValue(value); }, 1.0F, duration)
                  .SetEase(Ease::Linear);
}

void PatchWindowCanvas::DownloadInGameResources(float progress, const std::string& desc) {
    // A fill that is still running would overwrite the value set next.
    filling.Kill();
    ProgressSlider->SetValue(progress);
    ShowText(desc);
}

}  // namespace AssetsLobbyCoreApp
