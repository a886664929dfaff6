/*
 * Turns a JSON unlock condition into the sentence that the popup shows. The OK button closes the
 * popup and then runs the caller's close call.
 */
#include "games/quillon/popups/LevelLockPopup.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr int kConditionText = 45;
constexpr int kTitleText = 46;
constexpr int kOkText = 47;

}  // namespace

LevelLockPopupData::LevelLockPopupData() {
    ComponentName = "level_lock_popup";
    Title = GameText(kTitleText);
}

void LevelLockPopup::OnCreate() {
    const Ref<UiButton> okBtn = View()->GetChild<UiButton>("btn");
    okBtn->SetTitle(GameText(kOkText));
    okBtn->onClick.Add(this, [this] {
        Close();
        ViewCloseCall();
    });
}

void LevelLockPopup::SetData(const std::shared_ptr<PopupData>& data) {
    SubPopupBaseView::SetData(data);
    // A condition that cannot be parsed is logged and does not stop the popup from opening.
    try {
        const auto condition = JsonHelper::FromJson<UnlockCondition>(Request<LevelLockPopupData>()->unlockCondition);
        // This is the one type with a sentence here, and its Val fills the placeholder. Other
        // types leave the label as it was.
        if (condition.Type == "CompleteLevels")
            View()->GetChild<UiText>("desc")->SetText(GameText(kConditionText, condition.Val));
    } catch (const JsonError& error) {
        DebugManager::Log(std::string("Unreadable unlock condition: ") + error.what());
    }
}

}  // namespace QuillonApp
