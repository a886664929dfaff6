#include "demos/framework/TestMainCanvas.h"

#include "demos/framework/TestPopUpCanvas.h"
#include "framework/ui/EventButtonListener.h"
#include "framework/ui/UIManager.h"
#include "platform/base/Random.h"

namespace KilnDemos {

void TestMainCanvas::OnAwake() {
    BaseUI::OnAwake();
    for (const Ref<Button>& button : {OpenUiButton, ChangeColorButton}) {
        EventButtonListener::Get(button->GetSceneObject())
            ->SetEventHandle(EnumTouchEventType::OnClick, {this, &TestMainCanvas::OnButtonClickCallBack});
    }
}

void TestMainCanvas::OnButtonClickCallBack(const Ref<SceneObject>& listener, TouchHandleData& /*eventdata*/,
                                           const TouchParams& /*paramsdata*/) {
    if (listener == OpenUiButton->GetSceneObject()) {
        const std::string number = std::to_string(Random::Range(0, 9999));
        TestPopUpCanvas::Open("我是弹出框" + number, "我是内容文本" + number);
    } else {
        BgColor->SetColor({Random::Range(0.0F, 1.0F), Random::Range(0.0F, 1.0F), Random::Range(0.0F, 1.0F), 1});
    }
}

void Initialize_UIManager::OnFirstFrame() {
    UIManager::Instance()->OpenUI(TestMainCanvas::kPath);
}

}  // namespace KilnDemos
