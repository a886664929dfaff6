/*
 * Closes the loading page once the screen is created, then connects both parts of leaving: the
 * button calls the game manager's exit, and the exit message makes GameCloseCanvas cover and
 * return.
 */
#include "lobby/canvases/MissingGameScreen.h"

#include "framework/messaging/MessageCenter.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/launch/GameManager.h"
#include "lobby/patch/LoadingPage.h"

namespace AssetsLobbyCoreApp {

void MissingGameScreen::OnCreate() {
    LoadingPage::Instance()->ClosePage();
    backButton->onClick.Add({GameManager::Instance(), &GameManager::CallAppExitGame});
    MessageCenter::Instance()->AddListener(GameManager::MESSAGE_EXIT_GAME,
                                           {this, [](const Message&) { GameCloseCanvas::CoverAndReturn(); }});
}

}  // namespace AssetsLobbyCoreApp
