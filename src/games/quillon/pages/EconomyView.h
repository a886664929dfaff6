#pragma once

#include <cstdint>
#include <vector>

#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/ScreenEvents.h"
#include "platform/engine/tween/Tween.h"

namespace QuillonApp {

/// The strip of power and acorns at the top of the screen, "public"/"economy". It only reads the player's data, and
/// redraws when the bus says so. Reach it through `PageHelper::EconomyShow`.
class EconomyView : public ViewBevhaviour {
public:
    void OnCreate() override;
    void OnEnable() override;

    void StateChange(EconomyStateType next);

    /// `complete` runs when the bar has slid in, or at once when it is in that state already.
    void StateChange(EconomyStateType next, Action complete);

    /// The icons' centres in UI-root coordinates.
    Vec3 GetPowerIconPosition() const;
    Vec3 GetAcornIconPosition() const;

private:
    void Listen();
    EconomyStateType State() const;
    void Enter(EconomyStateType next);
    void RunAniComplete();

    void RefreshEconomy(const RefreshEconomyEvent& event);
    void EconomyEffect(const EconomyEffectEvent& event);
    void EconomyEffectArrive(const EconomyEffectArriveEvent& event);
    void CountAcorns();
    void CountPower();
    void SetPowerValue(std::int64_t value);
    void SetAcornValue(std::int64_t value);

    void ShowPower();
    void ShowPowerInfinite();
    void ShowPowerNormal();
    void UpdateTimer();
    void InfiniteUpdate();
    void NormalTimeUpdate();
    void InitInfiniterTime(const EconomyInfiniteTimeDataEvent& event);

    void PowerBarClick();
    void AcornBarClick();

    Ref<UiController> state;
    Ref<UiText> recover_countdown;
    Ref<UiButton> power, acorn;
    Ref<UiTransition> power_show, power_hidden, acorn_show, acorn_hidden;
    UI_PARTS(state, recover_countdown, power, acorn, power_show, power_hidden, acorn_show, acorn_hidden)

    struct PowerBar {
        Ref<UiMovieClip> effect;
        Ref<UiImage> power_value, power_icon;
        Ref<UiText> power_context, unlimited_context;
        Ref<UiController> show_unlimited_contr;
        UI_PARTS(effect, power_value, power_icon, power_context, unlimited_context, show_unlimited_contr)
    } powerBar;

    struct AcornBar {
        Ref<UiMovieClip> effect;
        Ref<UiObject> icon;
        Ref<UiText> value;
        UI_PARTS(effect, icon, value)
    } acornBar;

    std::int64_t powerValue = 0;  ///< As shown last.
    std::int64_t acornValue = 0;
    std::int64_t infiniteTime = 0;  ///< Seconds of unlimited power at the last check.
    Tween powerCount, acornCount;
    std::vector<Action> AniComplete;
};

}  // namespace QuillonApp
