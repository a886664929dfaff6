/*
 * Shows a short message that pops in, waits and fades out. A first opening arrives through
 * `OnStart` and a repeated one through `OnResetLoadReady`; both lead to `Present`, which fills one
 * of two layouts, shows it and sets the timer for `Hide`. Timer and tweens are registered under
 * this object, so that a new message or the release can cancel them.
 */
#include "lobby/canvases/CenterInfoMsgCanvas.h"

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/DisplayWidth.h"
#include "framework/scheduling/TimerManager.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/tween/Tween.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr int kSortingOrder = 22850;
constexpr int kWidestSingleLine = 36;  // In display units: an ideograph counts two.
constexpr Seconds kPopTime = 0.25;
constexpr Seconds kFadeTime = 0.2;

int Measure(const std::string& message) {
    int width = 0;
    for (const char32_t character : Utf::ToCodePoints(message)) width += DisplayWidth::Of(character);
    return width;
}

}  // namespace

void CenterInfoMsgCanvas::Open(const std::string& msg, Seconds showTime, bool isAutoMultiline) {
    // `Present` reads these by position, so their order and types must match there.
    LobbyPages::Open(kPath, {msg, showTime, isAutoMultiline});
}

void CenterInfoMsgCanvas::OnAwake() {
    BaseUI::OnAwake();
    // Stays hidden until `Show` activates it with the text in place.
    Host().SetActive(false);
}

void CenterInfoMsgCanvas::OnStart(const UIParams& parameters) {
    BaseUI::OnStart(parameters);
    Present(parameters);
}

void CenterInfoMsgCanvas::Present(const UIParams& parameters) {
    MainCanvas->SetSortingOrder(kSortingOrder);
    MainCanvas->SetSortingLayerName("DefaultTop");

    const auto message = UIParam<std::string>(parameters, 0);
    const int width = Measure(message);
    DebugManager::Log("吐司气泡文本长度:" + std::to_string(width));
    // Exactly 36 units still fit: 18 ideographs stay in the manual layout, while 19 make 38 and
    // wrap. Without the flag, the manual layout is used at any length.
    const bool wraps = UIParam<bool>(parameters, 2) && width > kWidestSingleLine;
    const Ref<Transform> layout = wraps ? ContentAutoMultiline : ContentManualMultiline;
    for (const char* name : {"BgText", "MsgText"}) {
        const Ref<Text> label = layout->Find(name)->GetComponent<Text>();
        LobbyPages::UseMainFont(label);
        label->SetText(message);
    }
    Show(layout);

    // Without this, the timer of the previous message would hide the new one too early.
    TimerManager::UnRegister(this);
    // The wait is counted from the end of the pop: the default 2 seconds become 2.25, after which
    // the fade takes another 0.2.
    TimerManager::Register(this, UIParam<Seconds>(parameters, 1) + kPopTime, {this, &CenterInfoMsgCanvas::Hide}, true);
}

void CenterInfoMsgCanvas::Show(const Ref<Transform>& layout) {
    // A fade still running would otherwise go on pulling the alpha to 0 after the reset below.
    Tween::KillById(TweenTarget(GetSceneObject()));
    GetComponent<CanvasGroup>()->SetAlpha(1);
    // Both layouts shrink to nothing and only the chosen one grows back, which also hides the one
    // used last.
    ContentManualMultiline->SetLocalScale(Vec3(0));
    ContentAutoMultiline->SetLocalScale(Vec3(0));
    Host().SetActive(true);
    Tween::Scale(layout, 1.0F, kPopTime).SetId(TweenTarget(GetSceneObject()));
}

void CenterInfoMsgCanvas::Hide() {
    Tween::Alpha(GetComponent<CanvasGroup>(), 0, kFadeTime).SetEase(Ease::Linear).SetId(TweenTarget(GetSceneObject()));
}

void CenterInfoMsgCanvas::OnRelease() {
    TimerManager::UnRegister(this);
    Tween::KillById(TweenTarget(GetSceneObject()));
    BaseUI::OnRelease();
}

}  // namespace AssetsLobbyCoreApp
