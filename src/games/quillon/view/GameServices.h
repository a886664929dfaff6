#pragma once

#include <cstdint>
#include <string>

#include "games/quillon/Quillon.h"
#include "platform/engine/scene/Math.h"

/// All that the view layer needs of the rest of the game, so that it includes none of it anywhere else.
namespace QuillonApp::GameServices {

/// From the game's language table.
std::string Text(int id);

/// Of the player's data. Unix seconds.
std::int64_t InfinitePowerEnd();
bool IsShakeMuted();

void PlayFlyArriveSound();

/// Shows the economy bar in its `Award` state.
void ShowEconomyForAward();

/// Of the economy bar that was shown last, in UI-root coordinates.
Vec3 AcornIconPosition();
Vec3 PowerIconPosition();

}  // namespace QuillonApp::GameServices
