/*
 * Switches one panel between a connecting view, a retry view and hidden. Init sets the texts and
 * the connecting state, SetPanel adds the looks and the retry callback, and the owner reports the
 * outcome through SetResult. A press in the failed state starts the next attempt.
 */
#include "lobby/canvases/NetworkStatePanel.h"

#include "framework/scheduling/TimerManager.h"
#include "lobby/config/CommonLanguageHelper.h"

namespace AssetsLobbyCoreApp {

bool NetworkStatePanel::Init(const std::any& parameter) {
    SetState(State::Connect);
    connetTipStr = LobbyText(ELanguageKey::加载中);
    connetStateStr = "...";
    connetTip->SetText(connetTipStr + connetStateStr);
    retryTip->SetText(LobbyText(ELanguageKey::您的网络不太给力哦));
    retryTip2->SetText(LobbyText(ELanguageKey::点击屏幕重试));
    GetTransform()->SetLocalScale(Vec3(1));
    return TreeNodeMono::Init(parameter);
}

void NetworkStatePanel::SetPanel(Vec2 pos, Vec2 size, Color panelColor, Color fontColor, int roundCorner,
                                 const Ref<SceneObject>& loadingImage, Action retryConnectEvent) {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    panel->SetCorner4(Vec4(static_cast<float>(roundCorner)));
    panel->SetColor(panelColor);
    for (const Ref<Graphic>& graphic : setColorUIList) graphic->SetColor(fontColor);
    if (loadingImage) {
        // The built-in spinner is only deactivated, while the given object becomes a child of the
        // icon and so shares its lifetime.
        connetIcon->Host().Find("Spinner")->SetActive(false);
        const Ref<Transform> pose = loadingImage->GetTransform();
        pose->SetParent(connetIcon->GetTransform(), false);
        pose->SetLocalScale(Vec3(1));
    }
    RetryConnectEvent = std::move(retryConnectEvent);
}

void NetworkStatePanel::SetState(State next) {
    // Success matches neither inner view, so both go inactive along with the panel.
    panel->Host().SetActive(next != State::Success);
    connectPanel->SetActive(next == State::Connect);
    retryPanel->SetActive(next == State::Fail);
    state = next;
}

void NetworkStatePanel::RefreshLoadingText() {
    // The dots cycle through four texts: after "..." comes the empty one, then ".", ".." and "..."
    // again.
    connetStateStr = connetStateStr.size() > 2 ? "" : connetStateStr + ".";
    connetTip->SetText(connetTipStr + connetStateStr);
}

void NetworkStatePanel::OnPointerDown(PointerEventData& /*eventData*/) {
    // Without a callback a press leaves the retry view up, as no attempt would follow.
    if (state != State::Fail || !RetryConnectEvent) return;
    // The state changes before the callback runs, so a result that the callback sets at once is
    // not overwritten, and a further press is ignored while connecting.
    SetState(State::Connect);
    RetryConnectEvent();
}

bool NetworkStatePanel::Dispose(bool isForceClearAll) {
    TimerManager::UnRegister(this);
    return TreeNodeMono::Dispose(isForceClearAll);
}

}  // namespace AssetsLobbyCoreApp
