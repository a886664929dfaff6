#pragma once

#include "framework/extensions/DebugManager.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/JsonRecord.h"
#include "platform/engine/assets/AssetIndex.h"
#include "platform/engine/assets/Resources.h"
#include "support/EngineTest.h"

namespace KavriFramework {

/// The engine, and a root with its core managers that has had its first frame.
class FrameworkTest : public Kiln::Testing::EngineTest {
protected:
    FrameworkTest() { UseEmptyLobbyScene(); }

    void OnStart() override {
        EngineTest::OnStart();
        RegisterFramework();
        // For tests that run without the built content, or with content of their own.
        if (!Resources::Load<SceneObject>("GameUIRoot")) SceneObject::Create("GameUIRoot(UI Framework)");
        root = ITreeNodeExtend::Create<TreeNodeRoot>(nullptr);
        Frame();
    }

    /// Disposes the root's children without force, as leaving a game does.
    void LeaveGame() {
        ITreeNodeExtend::DisposeAllChild(root, false);
        root->InitEvent();
    }

    Ref<TreeNodeRoot> root;

private:
    /// Leaving a game loads the lobby's scene, whose components belong to a higher layer. All other built-in resources
    /// stay as they were built, if they were.
    void UseEmptyLobbyScene() {
        const Path built = std::exchange(options.builtInFolder, folder / "builtin");
        std::vector<AssetInfo> assets;
        if (const auto index = Files::TryRead(built / "index.json")) assets = AssetIndex::Parse(*index).All();
        std::erase_if(assets, [](const AssetInfo& asset) { return asset.address == "GameLobbyScene"; });
        assets.push_back({.address = "GameLobbyScene", .kind = "scene", .text = "<Scene/>"});
        Files::Write(options.builtInFolder / "index.json", "{\"assets\":" + ToJsonText(assets) + "}");
        std::filesystem::create_directory_symlink(built / "files", options.builtInFolder / "files");
    }
};

}  // namespace KavriFramework
