/*
 * Shows a loading cover with an optional text, at once or after a delay. `OnStart` and
 * `OnResetLoadReady` both go through `Show`, so opening the page again applies the new text and
 * delay.
 */
#include "lobby/canvases/GeneralLoadingCanvas.h"

#include "framework/scheduling/TimerManager.h"
#include "lobby/canvases/UiTweenPresets.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr int kSortingOrder = 22900;

}  // namespace

void GeneralLoadingCanvas::Open(const std::string& debugText, Seconds delayShowTime) {
    LobbyPages::Open(kPath, {debugText, delayShowTime});
}

void GeneralLoadingCanvas::OnAwake() {
    BaseUI::OnAwake();
    LobbyPages::UseMainFont(TextContent);
}

void GeneralLoadingCanvas::OnStart(const UIParams& parameters) {
    BaseUI::OnStart(parameters);
    Show(parameters);
}

void GeneralLoadingCanvas::Show(const UIParams& parameters) {
    TextContent->SetText(UIParam<std::string>(parameters, 0));
    const auto delay = UIParam<Seconds>(parameters, 1);
    // Without a delay, only the label depends on the text: an empty one hides it and leaves the
    // cover up.
    if (delay <= 0) return TextContent->Host().SetActive(!TextContent->GetText().empty());

    // The whole canvas is switched off for the wait, and the timer's fade brings it back: a delay
    // of 0.5 shows nothing for half a second.
    Host().SetActive(false);
    TimerManager::Register(this, delay, {this, [this] { UiTweenPresets::DoShowUIByFade_0_1(GetSceneObject(), true); }},
                           true);
}

void GeneralLoadingCanvas::OnLoadDataReady() {
    MainCanvas->SetSortingOrder(kSortingOrder);
}

void GeneralLoadingCanvas::OnResetLoadReady(const UIParams& parameters) {
    Show(parameters);
    OnLoadDataReady();
}

void GeneralLoadingCanvas::OnRelease() {
    // A cover closed during its delay must not be faded in afterwards.
    TimerManager::UnRegister(this);
    BaseUI::OnRelease();
}

}  // namespace AssetsLobbyCoreApp
