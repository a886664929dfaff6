#pragma once

#include "games/zambo/ui/CardItem.h"
#include "games/zambo/ui/PopUpMoreMenu.h"
#include "games/zambo/ui/UVAnimComponent.h"
#include "games/zambo/ui/YaItem.h"

namespace Zambo {

/// The table: the clock, the bet row, the cards and the winning pattern. It runs the game's UI tick, and needs
/// `ZamboLogic` and `ResCacher` to have been created before it.
class UIGamePanel final : public SceneInstance<UIGamePanel> {
public:
    /// Outside the betting window the clock shows 0.
    void SetTimeText(float time);

    /// The player's own amounts, and the figures of all players.
    void SetYaBtnData(const Cards& myCard, const std::optional<Cards>& cards);
    void CheckResumeYaBtn();
    void ResetYaItem();
    void SetYaBtnToGrey(bool isGrey);

    /// Closed cards and the bet row, without animation; emptied and grey when `isWaitNextInvest`.
    void ShowInvest(bool isWaitNextInvest);
    /// Open cards and the pattern, without animation.
    void ShowOpenCard();

    /// Sets the faces and the pattern, shown or not, and marks the result as known.
    void SetCardsResult(const std::optional<PokerResult>& pokerResult);
    /// Nothing while the cards are open. They close by themselves after ten seconds.
    void OpenCards(bool isShowSettlementPanel, Seconds showSettlementPanelDuration);
    void CloseCards();

    /// `onComplete` runs only if the menu was open.
    void CloseMoreMenu(Action onComplete = {});
    void StopAllAnimation();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BindItems();
    void OnTick();
    void OnClickMore();
    void SetTableState(bool isOpen);
    Task<> PlayOpening(bool isShowSettlementPanel, Seconds duration);
    Task<> PlayClosing();
    void MoveBetRow(Vec3 position);
    void PopUpPattern();
    void FadeOutPattern();

    Ref<Text> Text_Title;
    Ref<Image> Image_Clock;  ///< Optional: filled by the share of the betting time that is left.
    Ref<Transform> YaParent;
    Ref<Transform> CardParent;
    Ref<Image> Image_CardResult;
    Ref<UVAnimComponent> UV_CardResult;  ///< Optional.
    Ref<Button> Btn_More;
    Ref<Button> Btn_CloseMoreMenu;
    Ref<PopUpMoreMenu> PopUp_MoreMenu;
    std::vector<Ref<YaItem>> yaItems;
    std::vector<Ref<CardItem>> cardItems;

    Routine opening;
    Routine closing;
    Tween rowMoving;
    Tween patternAppearing;
    Tween patternFading;

    KILN_FIELDS(UIGamePanel, Component, Text_Title, Image_Clock, YaParent, CardParent, Image_CardResult, UV_CardResult,
                Btn_More, Btn_CloseMoreMenu, PopUp_MoreMenu)
};

}  // namespace Zambo
