/*
 * A tab that keeps its selection in the scene: whether "Image_SelectBg" is active is the only
 * record of it here. A tap doesn't select the tab but sends its two page values as a message, so
 * the selection changes only when `SetIsSelect` is called.
 */
#include "lobby/rank/RankToggle.h"

#include "framework/messaging/MessageCenter.h"
#include "lobby/rank/CommonRankCanvas.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

void RankToggle::OnCreate() {
    UIBehaviour::OnCreate();
    GetComponent<Button>()->onClick.Add({this, &RankToggle::OnClickToggleBtn});
}

bool RankToggle::IsSelect() const {
    return Host().Find("Image_SelectBg")->IsActiveSelf();
}

void RankToggle::SetIsSelect(bool value) {
    Host().Find("Image_SelectBg")->SetActive(value);
}

void RankToggle::SetToggleName(std::string name) {
    Host().Find("Text_ToggleName")->GetComponent<Text>()->SetText(std::move(name));
}

void RankToggle::OnClickToggleBtn() {
    MessageCenter::Instance()->SendMessage(CommonRankCanvas::OnToggleClick, Ref(this), {}, FirstLevelPage,
                                           SecondLevelPage);
}

}  // namespace AssetsLobbyCoreApp
