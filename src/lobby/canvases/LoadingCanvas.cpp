/*
 * Runs the curtain through two animated phases joined by a flag. Opening the page starts the
 * fill-in and a timer that ends it; Close only sets IsClose, and OnUpdate starts the emptying once
 * the fill-in is over. A second timer then reports the end and closes the page.
 */
#include "lobby/canvases/LoadingCanvas.h"

#include "framework/scheduling/TimerManager.h"
#include "platform/base/Random.h"
#include "platform/engine/tween/Tween.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr int kSortingOrder = 22900;
constexpr Seconds kFillTime = 0.75;
constexpr Seconds kEmptyTime = 0.8;
constexpr Seconds kDotsTime = 0.25;

/// The first `share` of the text, and random characters in place of the rest.
std::string Scrambled(std::string text, float share) {
    constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // With "..." and a share of 0.5 the index starts at 1, so one dot stays and two characters are
    // random; at a share of 1 the text is whole.
    for (auto index = static_cast<std::size_t>(share * static_cast<float>(text.size())); index < text.size(); ++index) {
        text[index] = kCharacters[Random::Range(0, static_cast<int>(kCharacters.size()))];
    }
    return text;
}

}  // namespace

void LoadingCanvas::Init(Seconds delayTime, Action playAnimEnd) {
    const auto curtain = LobbyPages::Open(kPath).As<LoadingCanvas>();
    if (!curtain) return;
    curtain->OnPlayAnimEndEvent = std::move(playAnimEnd);
    curtain->DelayTime = delayTime;
}

void LoadingCanvas::Close(Action closeEnd) {
    const auto curtain = LobbyPages::Find(kPath).As<LoadingCanvas>();
    if (!curtain) return;
    curtain->OnCloseEndEvent = std::move(closeEnd);
    curtain->IsClose = true;
}

void LoadingCanvas::OnAwake() {
    BaseUI::OnAwake();
    ImageEffectContent->Host().SetActive(false);
    _images = ImageEffectContent->Host().GetComponentsInChildren<Image>(true);
}

void LoadingCanvas::OnResetLoadReady(const UIParams& /*parameters*/) {
    IsClose = false;
    OnLoadDataReady();
}

void LoadingCanvas::OnLoadDataReady() {
    MainCanvas->SetSortingOrder(kSortingOrder);
    // A page reopened while it empties still has its old tweens and closing timer. Without these
    // three calls that timer would close the new curtain.
    Tween::KillById(InstanceId());
    TimerManager::UnRegister(this);
    TimerManager::UnRegister(TextContent->GetSceneObject());

    _isPlay = true;
    TextContent->Host().SetActive(false);
    Tween::Fade(TextContent, 1, kFillTime).SetId(InstanceId());
    Fill(0, 0, 1, 0);
    ImageEffectContent->Host().SetActive(true);
    PlayDots();
    TimerManager::Register(this, kFillTime, {this, &LoadingCanvas::EndFillIn}, true);
}

void LoadingCanvas::Fill(int origin, float from, float to, Seconds delay) {
    for (const Ref<Image>& image : _images) {
        image->SetFillOrigin(origin);
        image->SetFillAmount(from);
        // Each tween carries the instance id, so that the kill in OnLoadDataReady reaches it.
        Tween::To(image, &Image::FillAmount, &Image::SetFillAmount, to, kFillTime).SetDelay(delay).SetId(InstanceId());
    }
}

void LoadingCanvas::PlayDots() {
    StateText->Host().SetActive(true);
    Tween::Progress(StateText, kDotsTime, [label = StateText](float share) { label->SetText(Scrambled("...", share)); })
        .SetLoops(2)
        .SetId(InstanceId());
}

void LoadingCanvas::EndFillIn() {
    _isPlay = false;
    OnPlayAnimEndEvent();
}

void LoadingCanvas::OnUpdate(float /*del*/) {
    // The order of the test matters: during the fill-in the exchange is not evaluated, so an early
    // Close stays pending. Afterwards the exchange clears the flag, and the emptying starts once.
    if (!_isPlay && std::exchange(IsClose, false)) EmptyOut();
}

void LoadingCanvas::EmptyOut() {
    Fill(1, 1, 0, DelayTime);
    Tween::Fade(TextContent, 0, kEmptyTime).SetDelay(DelayTime).SetId(InstanceId());
    // The timer has the text's object as its key, apart from the fill-in timer. With a DelayTime
    // of 1 the images are empty at 1.75 s and this runs at 1.8 s.
    TimerManager::Register(TextContent->GetSceneObject(), DelayTime + kEmptyTime, {this, &LoadingCanvas::EndEmptyOut},
                           true);
}

void LoadingCanvas::EndEmptyOut() {
    OnCloseEndEvent();
    LobbyPages::Close(kPath);
}

}  // namespace AssetsLobbyCoreApp
