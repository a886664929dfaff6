#pragma once

#include <cstdint>
#include <string_view>

#include "games/quillon/props/PropActionBase.h"

// The props that popups use.

namespace QuillonApp {

/// Sets the clock of a level that has run out of time. It runs no callback.
class AddGameTimer final : public PropActionBase {
public:
    void Run(Vec3, const Positions&) override { AddTime(); }
    void AddTime();
};

/// Passes the current level with its rewards, and leaves for the start page. It runs no callback.
class JumpLevelAction final : public PropActionBase {
public:
    void Run(Vec3, const Positions&) override { LevelSuccess(); }
    void LevelSuccess();
};

/// Flies a power icon to the first of `positions`, in UI-root coordinates. Each flight takes along the `stopAct` that
/// was set before its run, and calls it on arrival.
class PowerFlightAction : public PropActionBase {
public:
    void Run(Vec3 pos, const Positions& positions) override;

protected:
    PowerFlightAction(std::string_view icon, float startScale, float endScale)
        : icon(icon), startScale(startScale), endScale(endScale) {}

private:
    std::string_view icon;
    float startScale;
    float endScale;
};

class AddPowerAction final : public PowerFlightAction {
public:
    AddPowerAction() : PowerFlightAction("ui://relefkpeu0vje6", 8 / 15.0f, 4 / 15.0f) {}

    /// Of packs that have been used up, and whose flights have yet to bring it.
    std::int64_t owedPower = 0;
};

class InfinitePowerAction final : public PowerFlightAction {
public:
    InfinitePowerAction() : PowerFlightAction("ui://relefkpeu0vje4", 1, 0.4f) {}
};

}  // namespace QuillonApp
