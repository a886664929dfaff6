#pragma once

#include "games/zambo/ui/RankItem.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Image.h"

namespace Zambo {

/// Shows how the period ended for the player, and its three greatest winners.
class UISettlementPanel final : public SceneInstance<UISettlementPanel> {
public:
    /// A shown panel hides after `duration`. With `isForceClose` it hides without fading.
    void Show(bool isShow, Seconds duration, bool isForceClose);

    /// The winners for the next showing.
    void SetUsers(std::vector<UserResult> users) { m_userCache = std::move(users); }

    /// Leaves everything where it is.
    void StopAllAnimation();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void FillOwnOutcome();
    void FillWinners();
    void PlayOpening();
    void PopUpTitle();
    void PlayClosing();
    void HideEffects();
    void HideAndReset();

    Ref<CanvasGroup> _canvasGroup;
    Ref<Image> Image_Mask;
    Ref<SceneObject> SuccessConfetti;
    Ref<SceneObject> FailedRain;
    Ref<Transform> TitleParent;
    Ref<CanvasGroup> TitleParentCanvasGroup;
    Ref<SceneObject> Image_SuccessTitle;
    Ref<SceneObject> Image_FailedTitle;
    Ref<Transform> LeftMoveParent;
    Ref<CanvasGroup> LeftMoveParentCanvasGroup;
    Ref<SceneObject> Image_SuccessContent;
    Ref<Text> Text_SuccessKd;
    Ref<SceneObject> Image_FailedContent;
    Ref<Text> Text_FailedLucky;
    Ref<SceneObject> Image_NotJoinTips;
    Ref<Transform> BottomParent;
    Ref<CanvasGroup> BottomParentCanvasGroup;
    Ref<SceneObject> RankParent;
    Ref<SceneObject> Image_BottomTips;
    Ref<Button> Btn_Close;
    std::vector<Ref<RankItem>> rankItems;

    std::vector<UserResult> m_userCache;
    /// Where the layout put the two groups that slide in; an opening that is cut short leaves them elsewhere.
    Vec3 contentPlace{0};
    Vec3 bottomPlace{0};
    Tween opening;
    Tween titleOpening;
    Tween closing;

    KILN_FIELDS(UISettlementPanel, Component, _canvasGroup, Image_Mask, SuccessConfetti, FailedRain, TitleParent,
                TitleParentCanvasGroup, Image_SuccessTitle, Image_FailedTitle, LeftMoveParent,
                LeftMoveParentCanvasGroup, Image_SuccessContent, Text_SuccessKd, Image_FailedContent, Text_FailedLucky,
                Image_NotJoinTips, BottomParent, BottomParentCanvasGroup, RankParent, Image_BottomTips, Btn_Close)
};

}  // namespace Zambo
