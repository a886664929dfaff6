/*
 * Registers the game's component types with the framework in three groups, so that scenes and
 * templates can name them; a component type left out of these lists stays unregistered here.
 */
#include "games/quillon/Quillon.h"

#include "games/quillon/board/GameManager.h"
#include "games/quillon/postcards/TextRenderToTexture.h"
#include "games/quillon/server/NetworkHelper.h"
#include "games/quillon/startup/Initialize.h"
#include "games/quillon/startup/StartManager.h"
#include "games/quillon/view/PoolingSystem.h"

namespace QuillonApp {

void RegisterQuillon() {
    RegisterComponents<Initialize, NetworkHelper, StartManager>();
    RegisterComponents<GameManager, LevelLayer, LevelWord, LevelWordState>();
    RegisterComponents<PoolingSystem, TextRenderToTexture>();
}

}  // namespace QuillonApp
