#pragma once

#include "games/quillon/view/PopupContainer.h"

namespace QuillonApp {

class EconomyView;

/// A container with a titled panel, a close button and the star animation, after which rewards fly to the economy bar.
/// The board takes no touches while it shows.
class PanelPopupView : public PopupContainer {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetTouchDisable() { panel->SetTouchable(false); }
    virtual void SetTouchEnable() { panel->SetTouchable(true); }

    /// The sound and the vibration of a star that lands.
    void StarDownEffice();

    /// Starts the rewards' flight, which closing cuts short.
    void ShowEconomy();

protected:
    virtual void OnCloseButton() = 0;

    /// Replaces the content and starts the opening. Empty when the content closed the container meanwhile.
    Ref<SubPopupBaseView> Present(const ComponentType& type, const std::shared_ptr<PopupData>& data);

    /// Hides everything, and notes that no popup is open.
    void Dismiss();

    Ref<UiComponent> panel;
    Ref<UiTransition> panel_show;

private:
    void HookStars();
    void StartStars(int count);
    void StopStars();
    Task<> FlyRewards(Ref<EconomyView> economyView);

    Ref<UiController> stateController;
    Ref<UiText> titleText;
    Ref<UiComponent> starObj;
    Ref<UiController> starContr;
    std::vector<Ref<UiTransition>> starWipes;
    Ref<SceneObject> partGo;
    SubPopupBaseView::FlyCall levelEndFlyAcornCall;
    SubPopupBaseView::FlyCall levelEndFlyPowerCall;
    Routine flyArriveDisposal;
};

}  // namespace QuillonApp
