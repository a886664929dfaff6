#include "demos/framework/TestPopUpCanvas.h"

#include "framework/extensions/DebugManager.h"
#include "framework/ui/UIManager.h"

namespace KilnDemos {

void TestPopUpCanvas::Open(const std::string& title, const std::string& content) {
    UIManager::Instance()->OpenUI(kPath, UIParams{title, content});
}

void TestPopUpCanvas::Close() {
    UIManager::Instance()->CloseUI(kPath);
}

void TestPopUpCanvas::OnAwake() {
    BaseUI::OnAwake();
    CloseButton->onClick.Add(&TestPopUpCanvas::Close);
}

void TestPopUpCanvas::OnStart(const UIParams& parameters) {
    BaseUI::OnStart(parameters);
    Show(parameters);
}

void TestPopUpCanvas::OnResetLoadReady(const UIParams& parameters) {
    Show(parameters);
    DebugManager::LogYellow("再次打开：" + GetUIType());
}

void TestPopUpCanvas::Show(const UIParams& parameters) {
    TitleText->SetText(UIParam<std::string>(parameters, 0));
    ContentText->SetText(UIParam<std::string>(parameters, 1));
}

}  // namespace KilnDemos
