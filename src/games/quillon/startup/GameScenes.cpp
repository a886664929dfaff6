/*
 * Requests a scene by name from the asset package; callers keep running in the old scene after the
 * call returns.
 */
#include "games/quillon/startup/GameScenes.h"

#include "framework/resources/SceneManager.h"

namespace QuillonApp::GameScenes {

void LoadStart() {
    SceneManager::Instance()->LoadScene("Start", EnumSceneLoadType::AssetPackage);
}

void LoadGame() {
    SceneManager::Instance()->LoadScene("Game", EnumSceneLoadType::AssetPackage);
}

}  // namespace QuillonApp::GameScenes
