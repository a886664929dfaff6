#pragma once

#include <vector>

#include "games/quillon/guides/GuideView.h"

namespace QuillonApp {

struct NewbieGuideData : GuideData {
    NewbieGuideData() : GuideData("newbie_guide") {}

    int Step = 0;  ///< 1 and 2: drag a sentence. 3: change the style.
    /// The top-left corner of the sentence's first tile, or of the style button.
    Vec3 Anchor{0};
    Action OnClickCall;
    Vec3 problemVecter{0};    ///< The middle of the question area.
    std::vector<Vec2> tiles;  ///< The middle of each of the sentence's tiles.
};

/// Teaches a new player to drag a sentence, and then where to change the style.
class NewbieGuide : public GuideSubView {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetData(const GuideData& data) override;

private:
    void ShowSentence(const NewbieGuideData& data);
    void ShowStyleButton(Vec2 corner);
    void TraceWithFinger(const NewbieGuideData& data);
    void Restore();
    void UpdateRemind(int remind);

    Ref<UiComponent> maskCom, topMaskCom, bottonMaskCom;
    Ref<UiComponent> step1Mask, step2Mask, step1Com;
    Ref<UiObject> problemMask;
    Ref<UiComponent> tipStep, tip, btnStyleChange;
    Ref<UiText> changeText;
    Ref<UiController> newStyleController;
    Ref<UiTransition> compGuideTran, handClick;
    Action OnClickCall;
};

}  // namespace QuillonApp
