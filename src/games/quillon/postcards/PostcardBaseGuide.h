#pragma once

#include "games/quillon/postcards/PostcardManager.h"
#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

/// One step of the postcard guide: a shade with a hole over what is to be tapped, and a tip. Any
/// `PostcardGuideCloseEvent` hides it, and that of the last step ends the guide for good.
class PostcardBaseGuide : public ViewBevhaviour {
public:
    void OnCreate() override;
    virtual void Show(const PostcardBaseGuideData& pbgd);
    virtual void Hide();

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The pages of "bubble_anim".
    static constexpr int kBubbleAbove = 0;
    static constexpr int kBubbleBelow = 2;

    Ref<UiComponent> holeMask;
    Ref<UiComponent> tip;
    Ref<UiController> bubble_anim;

private:
    /// Slides the tip inside the screen, and its tails the other way, so that they still point where they did.
    void KeepTipOnScreen();
    void OnPostcardGuideCloseEvent(const PostcardGuideCloseEvent& event);

    Ref<UiObject> hole;
    Ref<UiText> tipText;
    Ref<UiComponent> hand;
    Ref<UiTransition> click;
    Ref<UiTransition> tipTransition;
};

/// Over the start page's postcard button.
class PostcardHomePageGuide final : public PostcardBaseGuide {
public:
    void OnCreate() override;
};

/// Over the first series: while the guide is on, a tap on any series opens the guide's card.
class PostcardClickGuide final : public PostcardBaseGuide {
public:
    void OnCreate() override;
};

/// Over the send button. A tap on its shade ends it too.
class PostcardSendGuide final : public PostcardBaseGuide {
public:
    void OnCreate() override;
    void Show(const PostcardBaseGuideData& pbgd) override;

private:
    void OnMaskClick();
};

}  // namespace QuillonApp
