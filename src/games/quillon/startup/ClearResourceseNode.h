#pragma once

#include "framework/messaging/Message.h"
#include "framework/tree/TreeNode.h"
#include "games/quillon/Quillon.h"

namespace QuillonApp {

/// Leads the game back to the lobby when the host asks for that, and tears it down when the return disposes this node.
/// There is one for each launch. `Teardown` keeps the list of singletons.
class ClearResourceseNode final : public TreeNode<ClearResourceseNode> {
public:
    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

private:
    void ExitGame(const Message& message);
    static void ClearResourcese();
};

}  // namespace QuillonApp
