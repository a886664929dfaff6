#include "module/Startup.h"

#include "framework/Framework.h"
#include "games/orvik/Orvik.h"
#include "games/quillon/Quillon.h"
#include "games/zambo/Zambo.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"
#include "platform/toolkit/UiRoot.h"

namespace Kiln {

void RegisterEverything() {
    RegisterEngine();
    RegisterToolkit();
    KavriFramework::RegisterFramework();
    AssetsLobbyCoreApp::RegisterLobby();
    Zambo::RegisterZambo();
    QuillonApp::RegisterQuillon();
    Orvik::RegisterOrvik();
}

void StartModule() {
    AssetsLobbyCoreApp::StartLobby();
}

}  // namespace Kiln
