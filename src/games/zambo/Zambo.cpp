/*
 * Lists the component types of the card game for registration, with the panels in the second call.
 * A type that the scene names has to stand in one of these calls to be found by that name.
 */
#include "games/zambo/Zambo.h"

#include "games/zambo/game/ZamboGame.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/game/ZamboNet.h"
#include "games/zambo/language/ZamboLanguage.h"
#include "games/zambo/ui/ResCacher.h"
#include "games/zambo/ui/UIGamePanel.h"
#include "games/zambo/ui/UIOnlinePlayerPanel.h"
#include "games/zambo/ui/UIRetryPanel.h"
#include "games/zambo/ui/UISettlementPanel.h"

namespace Zambo {

void RegisterZambo() {
    RegisterComponents<ZamboGame, ZamboLogic, ZamboNet, ZamboLanguage>();
    RegisterComponents<UIGamePanel, UISettlementPanel, UIOnlinePlayerPanel, UIRetryPanel, PopUpMoreMenu>();
    RegisterComponents<YaItem, CardItem, RankItem, BtnCommon, UVAnimComponent, ResCacher>();
}

}  // namespace Zambo
