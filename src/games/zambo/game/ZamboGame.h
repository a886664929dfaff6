#pragma once

#include "framework/messaging/Message.h"
#include "framework/tree/TreeNodeMono.h"
#include "games/zambo/Zambo.h"

namespace Zambo {

/// The scene's root node: joins the game to the object tree and leads it back to the lobby. The scene lists
/// `ZamboLogic` and `ZamboNet` as its children.
class ZamboGame final : public TreeNodeMonoSingleton<ZamboGame> {
public:
    /// Takes away whatever covers the table: the loading page, the retry panel and the loading cover.
    static void ShowMainHome();

    void ReturnLobby(const Message& message);

    void OnCreate() override;
    bool Dispose(bool isForceClearAll) override;
};

}  // namespace Zambo
