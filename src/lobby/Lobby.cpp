/*
 * Prepares and starts the lobby. `RegisterLobby` comes first, since it makes known the component
 * types that layouts use; `StartLobby` then loads the scene, and the components in it take over
 * from there.
 */
#include "lobby/Lobby.h"

#include "lobby/canvases/CenterInfoMsgCanvas.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/canvases/GeneralLoadingCanvas.h"
#include "lobby/canvases/LinkOverlayCamera.h"
#include "lobby/canvases/LoadingCanvas.h"
#include "lobby/canvases/MissingGameScreen.h"
#include "lobby/canvases/Motion.h"
#include "lobby/canvases/NetworkStatePanel.h"
#include "lobby/config/CommonLanguageComponent.h"
#include "lobby/debug/FPSDisplay.h"
#include "lobby/debug/LoginDebugCanvas.h"
#include "lobby/debug/QualityTestCanvas.h"
#include "lobby/launch/GameManager.h"
#include "lobby/launch/LobbyInitialize.h"
#include "lobby/patch/PatchWindowCanvas.h"
#include "lobby/patch/ResourcesInitialize.h"
#include "lobby/patch/UILoadingWindow.h"
#include "lobby/patch/ZamboLoadingCanvas.h"
#include "lobby/rank/CommonRankCanvas.h"
#include "lobby/rank/CommonRankDragHandler.h"
#include "lobby/rank/RankToggle.h"
#include "platform/base/Log.h"
#include "platform/engine/assets/Resources.h"

namespace AssetsLobbyCoreApp {

void RegisterLobby() {
    // A new lobby component has to be added to one of these lists, besides having its header
    // included above. The grouping only follows the parts of the lobby: start, patching, canvases,
    // ranking and debugging.
    RegisterComponents<LobbyInitialize, CommonLanguageComponent>();
    RegisterComponents<PatchWindowCanvas, ZamboLoadingCanvas, UILoadingWindow, ResourcesInitialize>();
    RegisterComponents<GameCloseCanvas, GeneralLoadingCanvas, CenterInfoMsgCanvas, LoadingCanvas, NetworkStatePanel,
                       MissingGameScreen, LinkOverlayCamera, PopIn, Spin>();
    RegisterComponents<CommonRankCanvas, CommonRankDragHandler, RankToggle, RankListPage, RankItem, RankItemSelf,
                       UIScrollView>();
    RegisterComponents<LoginDebugCanvas, QualityTestCanvas, FPSDisplay>();
}

void StartLobby() {
    // Set before the load, so the limit already applies to what the scene logs while it loads.
    Log::SetFilter(LogLevel::Error);
    // A missing scene is fatal, as there is nothing else here to show; the exception goes to the
    // caller.
    if (!Resources::LoadScene(GameManager::kLobbyScene)) throw std::runtime_error("the built-in folder holds no lobby");
}

}  // namespace AssetsLobbyCoreApp
