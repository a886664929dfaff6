#pragma once

#include <vector>

#include "framework/messaging/Message.h"
#include "framework/tree/TreeNode.h"
#include "games/quillon/Quillon.h"
#include "platform/base/PerModule.h"

namespace Kiln {
class Component;
}

namespace QuillonApp {

/// Leads the game back to the lobby when the host asks for that, and tears it down when the return disposes this node.
/// There is one for each launch.
class ClearResourceseNode final : public TreeNode<ClearResourceseNode> {
public:
    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// The singletons (components that are an `ISingle`), in the order of their making. A singleton may be made before
    /// this launch's node, or with none at all, so the list belongs to the module and ends with each teardown.
    static void AddMono(const Ref<Component>& singleton);
    static void RemoveMono(const Ref<Component>& singleton);

    /// Gives the lobby its camera back; then disposes the singletons, newest first, and the game's bus. A singleton
    /// whose dispose fails is logged, and the next still runs.
    static void ClearAllSingleton();

private:
    void ExitGame(const Message& message);
    static void ClearResourcese();

    static inline PerModule<std::vector<Ref<Component>>> monoSingleList;
};

}  // namespace QuillonApp
