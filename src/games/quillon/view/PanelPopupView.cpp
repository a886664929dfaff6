/*
 * Runs a popup's panel from opening to closing. `Present` swaps the content, fits the panel around
 * it and plays the opening, and for `kWithStars` it also starts the stars. From there the
 * transitions drive the flow: a star that lands plays its wipe, and the wipe's end calls
 * `ShowEconomy`, whose routine calls the content's two fly callbacks with the positions of the
 * bar's icons. `OnCreate` has to come first, since it fetches the parts that the rest uses.
 */
#include "games/quillon/view/PanelPopupView.h"

#include <fmt/format.h>

#include "framework/bridge/AppBridge.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/packages/Packages.h"

namespace QuillonApp {
namespace {

constexpr std::string_view kStarChildren[] = {"n27", "n28", "n29"};
constexpr const char* kFireworks = "lihua_lizi";

constexpr Seconds kBeforeAcorns = 0.01;
constexpr Seconds kBeforePower = 0.08;
constexpr Seconds kFlightTime = 1.2;

}  // namespace

void PanelPopupView::OnCreate() {
    SetUpContainer("panel.loader");
    View()->GetChild("graph")->SetVisible(false);
    panel = View()->GetChild<UiComponent>("panel");
    titleText = panel->GetChild<UiText>("title");
    panel->GetChild<UiButton>("btn_close")->onClick.Add(this, &PanelPopupView::OnCloseButton);

    panel_show = View()->GetTransition("panel_show");
    // The panel takes no touches between these two hooks, so the close button can't be pressed
    // while the opening plays.
    panel_show->SetHook("panel_show_start", {this, &PanelPopupView::SetTouchDisable});
    panel_show->SetHook("panel_show_finish", {this, &PanelPopupView::SetTouchEnable});

    stateController = View()->GetController("state");
    stateController->SelectSilently(0);
    HookStars();
    View()->SetVisible(false);
}

void PanelPopupView::HookStars() {
    starObj = View()->GetChild<UiComponent>("score_ani");
    starContr = starObj->GetController("award");
    // The page number is the number of stars: 0 shows none, and `StartStars` selects the count.
    starContr->Select(0);

    int count = 0;
    for (const std::string_view star : kStarChildren) {
        // The first star pairs `start_1` with `star_wipes_1` inside `n27`, and the third pairs
        // `start_3` with `star_wipes_3` inside `n29`.
        const Ref<UiTransition> landing = starObj->GetTransition(fmt::format("start_{}", ++count));
        const Ref<UiTransition> wipe =
            starObj->GetChild<UiComponent>(star)->GetTransition(fmt::format("star_wipes_{}", count));
        // Star number n has n sound hooks, so `start_3` calls `StarDownEffice` at `sound_1`,
        // `sound_2` and `sound_3`.
        for (int sound = 1; sound <= count; ++sound)
            landing->SetHook(fmt::format("sound_{}", sound), {this, &PanelPopupView::StarDownEffice});
        landing->SetHook("completed", {wipe, [wipe] { wipe->Play(); }});
        wipe->SetHook("completed", {this, &PanelPopupView::ShowEconomy});
        starWipes.push_back(wipe);
    }
}

void PanelPopupView::OnEnable() {
    DataEventListener::Hander()->Sender(MaskBlurEvent{.isOpen = true});
    DataEventListener::Hander()->Sender(ChangeWordsCanHitData{.isChange = -1});
}

void PanelPopupView::OnDisable() {
    if (Teardown::IsUnderWay()) return;
    DataEventListener::Hander()->Sender(ChangeWordsCanHitData{.isChange = 0});
    DataEventListener::Hander()->Sender(MaskBlurEvent{.isOpen = false});
}

Ref<SubPopupBaseView> PanelPopupView::Present(const ComponentType& type, const std::shared_ptr<PopupData>& data) {
    // Keeps the panel unseen while its content is swapped and measured. The alpha isn't set back
    // in this method, which ends by playing `panel_show`.
    panel->SetAlpha(0);
    ReturnContent();
    GetViewImpl()->SetVisible(true);
    View()->SetVisible(true);
    titleText->SetText(data->Title);
    if (data->State == PopupData::kWithStars) StartStars(data->LevelICR);

    const Ref<SubPopupBaseView> content = TakeContent(type, data->PackageName, data->ComponentName);
    const Ref<UiObject> taken = child;
    content->SetData(data);
    // `SetData` runs the content's own code, which may close this container or present another
    // popup in it. `child` then differs from `taken`, and returning here leaves the newer popup's
    // state alone.
    if (!IsAlive() || !content || child != taken) return nullptr;
    // Read after `SetData`, so that callbacks the content sets there are picked up.
    levelEndFlyAcornCall = content->levelEndFlyAcornCall;
    levelEndFlyPowerCall = content->levelEndFlyPowerCall;

    // `TakeContent` has fitted the loader already, but `SetData` may have changed the content's
    // size. The star position needs the centred panel: with the panel at y 300 and stars 120 high,
    // they go to y 180.
    FitLoader();
    panel->Center();
    starObj->SetY(panel->Y() - starObj->Height());
    stateController->Select(data->State);
    Open();
    panel_show->Play();
    EventBlackboard::Ins()->popupType = &type;
    return content;
}

void PanelPopupView::Dismiss() {
    StopStars();
    stateController->Select(0);
    EventBlackboard::Ins()->popupType = nullptr;
    Hide();
}

void PanelPopupView::StartStars(int count) {
    const Ref<UiGraph> holder = starObj->GetChild<UiGraph>("n30");
    holder->SetTouchable(false);
    // The fireworks are made on first use and kept for later popups. If the asset is missing, the
    // stars run without them, and the next call tries again.
    if (!partGo) {
        if (const Ref<SceneObject> parPre = Packages::LoadAssetSync<SceneObject>(kFireworks)->Asset<SceneObject>())
            holder->Wrap(partGo = Instantiate(parPre));
    }
    if (partGo) partGo->GetComponentInChildren<ParticleSystem>(true)->Play();
    starContr->Select(count);
}

void PanelPopupView::StopStars() {
    flyArriveDisposal.Stop();
    starContr->Select(0);
    for (const Ref<UiTransition>& wipe : starWipes) wipe->JumpToEnd();
}

void PanelPopupView::StarDownEffice() {
    AudioManager::Ins()->PlayFlyArriveSound();
    if (!Player().SettingData.ShakeMute.Value()) AppBridge::Instance()->SetAppVibrate(AppBridge::VibrateLevel::Heavy);
}

void PanelPopupView::ShowEconomy() {
    // Every wipe ends here, so a flight that an earlier star started gives way to the new one.
    flyArriveDisposal.Stop();
    const Ref<EconomyView> economyView = PageHelper::Ins()->EconomyShow(EconomyStateType::Award);
    flyArriveDisposal = Routine::Start(FlyRewards(economyView), GetLiveness());
}

// The waits add up: acorns leave after 0.01 s, power after 0.09 s, and the arrival is announced at
// 1.29 s. That moment comes from the clock and not from the flights, so `kFlightTime` has to match
// how long they take.
Task<> PanelPopupView::FlyRewards(Ref<EconomyView> economyView) {
    co_await Wait(kBeforeAcorns);
    levelEndFlyAcornCall(economyView->GetAcornIconPosition());
    co_await Wait(kBeforePower);
    levelEndFlyPowerCall(economyView->GetPowerIconPosition());
    co_await Wait(kFlightTime);
    DataEventListener::Hander()->Sender(
        EconomyEffectArriveEvent{.economyType = EconomyType::Power | EconomyType::Acorn});
    DataEventListener::Hander()->Sender<PlayFinishMusicEvent>(nullptr);
}

}  // namespace QuillonApp
