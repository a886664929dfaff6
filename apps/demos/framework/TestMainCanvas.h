#pragma once

#include "demos/Namespaces.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/TouchHandle.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Image.h"

namespace KilnDemos {

/// The first page of the UI manager's demo.
class TestMainCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = "UI/GameUI/TestMainCanvas";

    std::string GetUIType() const override { return kPath; }

private:
    void OnAwake() override;
    void OnButtonClickCallBack(const Ref<SceneObject>& listener, TouchHandleData& eventdata,
                               const TouchParams& paramsdata);

    Ref<Image> BgColor;
    Ref<Button> OpenUiButton;
    Ref<Button> ChangeColorButton;

    KILN_FIELDS(TestMainCanvas, TreeNodeMono, BgColor, OpenUiButton, ChangeColorButton)
};

/// Opens that page when its scene starts.
class Initialize_UIManager final : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace KilnDemos
