#pragma once

#include "games/quillon/guides/GuideView.h"

namespace QuillonApp {

struct GuideItemData : GuideData {
    GuideItemData() : GuideData("props_item_guide") {}

    Vec3 Anchor{0};  ///< The prop button's top-left corner.
    std::string TipStr;
    std::string IconUrl;
    int TipCtrl = 0;  ///< The arrow is at the bubble's left (0) or right (1).
    Action OnClickCall;
};

/// Points at a new prop's button, and waits for a tap on it.
class ItemGuide : public GuideSubView {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetData(const GuideData& data) override;

private:
    void PlaceTip(bool arrowAtRight);
    void OnClickButton();

    Ref<UiComponent> btnItem;
    Ref<UiComponent> tip;
    Ref<UiComponent> handle;
    Ref<UiText> tipText;
    Ref<UiTransition> click;
    Action OnGuideCall;
    float baseX = 0;  ///< Where the layout has the tip.
};

}  // namespace QuillonApp
