#pragma once

#include <string>
#include <vector>

#include "framework/tree/TreeNodeMono.h"
#include "framework/ui/RoundConorRawImage.h"
#include "lobby/Namespaces.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/input/EventHandlers.h"

namespace AssetsLobbyCoreApp {

/// Covers a screen's content while its data loads, and offers a retry after a failure. Make it with
/// `ITreeNodeExtend::Create` under that screen. Main thread only.
class NetworkStatePanel final : public TreeNodeMono, public IPointerDownHandler {
public:
    enum class State { Connect, Success, Fail };

    /// `loadingImage`, if any, takes the place of the panel's own spinner and ends with the panel.
    void SetPanel(Vec2 pos, Vec2 size, Color panelColor, Color fontColor, int roundCorner,
                  const Ref<SceneObject>& loadingImage, Action retryConnectEvent);

    void SetResult(bool isSuccess) { SetState(isSuccess ? State::Success : State::Fail); }
    void SetState(State next);

    /// Moves the dots after the connecting text on by one.
    void RefreshLoadingText();

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;
    void OnPointerDown(PointerEventData& eventData) override;

private:
    Ref<RoundConorRawImage> panel;
    Ref<SceneObject> connectPanel;
    Ref<RawImage> connetIcon;
    Ref<Text> connetTip;
    Ref<SceneObject> retryPanel;
    Ref<RawImage> retryIcon;
    Ref<Text> retryTip;
    Ref<Text> retryTip2;
    std::vector<Ref<Graphic>> setColorUIList;

    std::string connetTipStr;
    std::string connetStateStr;
    State state = State::Connect;
    Action RetryConnectEvent;

    KILN_FIELDS(NetworkStatePanel, TreeNodeMono, panel, connectPanel, connetIcon, connetTip, retryPanel, retryIcon,
                retryTip, retryTip2, setColorUIList)
};

}  // namespace AssetsLobbyCoreApp
