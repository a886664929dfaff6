#pragma once

#include "games/quillon/Quillon.h"

/// The game's two scenes. The change happens later, at the end of a frame.
namespace QuillonApp::GameScenes {

/// "Start", with the start page.
void LoadStart();
/// "Game", with the current level.
void LoadGame();

}  // namespace QuillonApp::GameScenes
