#pragma once

#include "demos/Namespaces.h"
#include "framework/ui/BaseUI.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Text.h"

namespace KilnDemos {

/// A page that takes parameters, also when it is opened again.
class TestPopUpCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = "UI/GameUI/TestPopUpCanvas";

    static void Open(const std::string& title, const std::string& content);
    static void Close();

    std::string GetUIType() const override { return kPath; }

private:
    void OnAwake() override;
    void OnStart(const UIParams& parameters) override;
    void OnResetLoadReady(const UIParams& parameters) override;
    void Show(const UIParams& parameters);

    Ref<Text> TitleText;
    Ref<Text> ContentText;
    Ref<Button> CloseButton;

    KILN_FIELDS(TestPopUpCanvas, TreeNodeMono, TitleText, ContentText, CloseButton)
};

}  // namespace KilnDemos
