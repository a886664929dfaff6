#pragma once

namespace AssetsLobbyCoreApp {

/// Makes the lobby's component types known to layouts.
void RegisterLobby();

/// Loads the lobby scene, whose start node brings everything else to life within the next frames, and limits the log
/// to errors. Throws when the built-in content has no such scene.
void StartLobby();

}  // namespace AssetsLobbyCoreApp
