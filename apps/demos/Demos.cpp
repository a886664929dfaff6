#include "demos/Demos.h"

#include <fmt/format.h>

#include "demos/framework/Example_DownloadCollection.h"
#include "demos/framework/Example_HttpTaskManager.h"
#include "demos/framework/TestMainCanvas.h"
#include "demos/framework/TestNodes.h"
#include "demos/framework/TestPopUpCanvas.h"
#include "demos/framework/TestUI.h"
#include "demos/pools/Bullet.h"
#include "demos/pools/EventBus.h"
#include "demos/stage/CommandButton.h"
#include "demos/stage/LogView.h"
#include "demos/stage/OpenPage.h"
#include "demos/tools/EmojiTest.h"
#include "demos/tools/GenerateLevelTree.h"
#include "demos/tools/NicknameCharTest.h"
#include "demos/tools/PathTest.h"
#include "demos/tools/RemoveDuplicate.h"
#include "framework/extensions/DebugManager.h"
#include "lobby/launch/GameManager.h"
#include "platform/base/FrameLoop.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/scene/Scenes.h"
#include "platform/engine/text/Fonts.h"

namespace KilnDemos {
namespace {

constexpr int kFrameRate = 60;

template <class Tool, Ref<TextAsset> Tool::* File>
void ReplaceFile(const std::string& text) {
    Scenes::FindOfType<Tool>().Get()->*File = New<TextAsset>("input", text);
}

constexpr Demo kDemos[] = {
    {"pages", "UIManagerDemo", "opens a page, and a popup from it"},
    {"tree", "ObjectTreeDemo", "nodes in a scene, and a parallel download", nullptr, true},
    {"widgets", "TestUIDemo", "a page of targets for UI automation"},
    {"http-tasks", "HttpTaskDemo", "six requests through the HTTP task queue"},
    {"downloads", "DownloadDemo", "a sequence download and a parallel one"},
    {"object-pool", "ObjectPoolDemo", "delayed events from a pool of plain objects"},
    {"bullets", "BulletPoolDemo", "a gun that fires pooled scene objects"},
    {"gallery", "WidgetGallery", "every canvas widget on one screen"},
    {"emoji", "EmojiTool", "filters and shortens nicknames with emoji"},
    {"nicknames", "NicknameTool", "browses a list of nicknames in batches (takes --input)",
     ReplaceFile<NicknameCharTest, &NicknameCharTest::TestTextAsset>},
    {"paths", "PathTool", "shows the folders, and tries the save files"},
    {"unique-characters", "RemoveDuplicateTool", "keeps each character of a text once (takes --input)",
     ReplaceFile<RemoveDuplicate, &RemoveDuplicate::textAsset1>},
    {"level-tree", "LevelTreeTool", "generates a random tree of ten levels"},
};

void RegisterDemos() {
    RegisterComponents<CommandButton, LogView, OpenPage>();
    RegisterComponents<Initialize_UIManager, TestMainCanvas, TestPopUpCanvas, TestInitNodeMono, TestOtherNodeMono,
                       TestUI, TestUI2, TestUI3, Example_HttpTaskManager, Example_DownloadCollection>();
    RegisterComponents<KilnDemos::EventBus, Bullet, PoolManagerExample_Gun>();
    RegisterComponents<EmojiTest, NicknameCharTest, PathTest, RemoveDuplicate, GenerateLevelTree>();
}

}  // namespace

std::span<const Demo> AllDemos() {
    return kDemos;
}

std::string ListDemos() {
    std::string list;
    for (const Demo& demo : kDemos) list += fmt::format("  {:<19}{}\n", demo.name, demo.summary);
    return list;
}

const Demo& FindDemo(std::string_view name) {
    const auto* found = std::ranges::find(kDemos, name, &Demo::name);
    if (found != std::end(kDemos)) return *found;
    std::string message = fmt::format("there is no demo \"{}\". These are known:\n{}", name, ListDemos());
    message.pop_back();
    throw std::invalid_argument(message);
}

std::string ReadInput(const Demo& demo, const std::filesystem::path& file) {
    if (!demo.takeInput) throw std::invalid_argument(fmt::format("{} reads no input file", demo.name));
    if (!is_regular_file(file)) throw std::invalid_argument("there is no input file " + file.string());
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string text = Utf::Sanitize(Files::Read(file));
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

void UseDemoContent(KilnHost::Options& options) {
    options.builtInFolder = KilnHost::InstallFolder() / "demos" / "builtin";
    options.homeScreen = false;
    options.verbose = true;
}

void StartDemo(const Demo& demo, std::optional<std::string> input) {
    RegisterDemos();
    // That channel lists the whole tree at every node's end.
    DebugManager::Switches().isLogPurple = false;
    FrameLoop::SetTargetFrameRate(kFrameRate);
    Fonts::DefaultSpriteAsset()->SetFallbacks({Resources::Load<SpriteAsset>("Fonts/Emoji")});
    if (!demo.makesOwnRoot) AssetsLobbyCoreApp::GameManager::EnsureInstance();
    if (input) {
        Scenes::Loaded().Add([&demo, text = std::move(*input)](const std::string& scene) {
            if (scene == demo.scene) demo.takeInput(text);
        });
    }
    if (!Resources::LoadScene(std::string(demo.scene))) throw std::runtime_error("the demos' content is not built");
}

}  // namespace KilnDemos
