/*
 * Splits the text of a `UI_PARTS` list into member names, and logs the switch of each
 * `MaskBlurEvent` after the first frame has registered the listener.
 */
#include "games/quillon/view/PageHelper.h"

#include "framework/extensions/DebugManager.h"

namespace QuillonApp {

std::vector<std::string> UiPartNames(std::string_view list) {
    return Strings::Words(list, ", ");
}

void PageHelper::OnFirstFrame() {
    DataEventListener::Hander()->Register<MaskBlurEvent>(this, &PageHelper::HandleMaskBlur);
}

void PageHelper::HandleMaskBlur(const MaskBlurEvent& event) {
    DebugManager::Log("HandleMaskBlur blurSwitch = " + ToLogText(event.isOpen));
}

}  // namespace QuillonApp
