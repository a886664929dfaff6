#pragma once

#include "framework/extensions/DebugManager.h"
#include "framework/tree/TreeNodeRoot.h"
#include "support/EngineTest.h"

namespace KavriFramework {

/// The engine, and a root with its core managers that has had its first frame.
class FrameworkTest : public Kiln::Testing::EngineTest {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        RegisterFramework();
        root = ITreeNodeExtend::Create<TreeNodeRoot>(nullptr);
        Frame();
    }

    /// Disposes the root's children without force, as leaving a game does.
    void LeaveGame() {
        ITreeNodeExtend::DisposeAllChild(root, false);
        root->InitEvent();
    }

    Ref<TreeNodeRoot> root;
};

}  // namespace KavriFramework
