#pragma once

#include "games/zambo/ui/Panels.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Text.h"

namespace Zambo {

/// Covers the table after a network failure.
class UIRetryPanel final : public SceneInstance<UIRetryPanel> {
public:
    /// An empty action keeps the stored one. Only an administrator is offered the close button.
    void Show(bool isShow, const Action& closeAction = {}, const Action& retryAction = {});

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClickClose() { _onCloseAction(); }
    void OnClickRetry();

    Ref<Text> Text_ErrorTips;
    Ref<SceneObject> BtnParent;
    Ref<Button> Btn_Close;
    Ref<Button> Btn_Retry;
    Action _onCloseAction;
    Action _onRetryAction;

    KILN_FIELDS(UIRetryPanel, Component, Text_ErrorTips, BtnParent, Btn_Close, Btn_Retry)
};

}  // namespace Zambo
