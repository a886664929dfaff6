#include "demos/stage/CommandButton.h"

#include <map>

#include "demos/framework/TestNodes.h"
#include "demos/tools/EmojiTest.h"
#include "demos/tools/GenerateLevelTree.h"
#include "demos/tools/PathTest.h"
#include "demos/tools/RemoveDuplicate.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/scene/Scenes.h"

namespace KilnDemos {
namespace {

template <class Target, void (Target::*Method)()>
void Call() {
    if (const Ref<Target> target = Scenes::FindOfType<Target>()) (target.Get()->*Method)();
}

}  // namespace

void CommandButton::OnCreate() {
    static const std::map<std::string, void (*)()> kCommands = {
        {"ExitScene", Call<TestInitNodeMono, &TestInitNodeMono::ExitScene>},
        {"AutoInputField", Call<EmojiTest, &EmojiTest::AutoInputField>},
        {"OpenEmojisURL", EmojiTest::OpenEmojisURL},
        {"ShowPath", PathTest::ShowPath},
        {"Save", PathTest::Save},
        {"MD5Inspect", PathTest::MD5Inspect},
        {"Load", Call<PathTest, &PathTest::Load>},
        {"GenerateNewWord", Call<RemoveDuplicate, &RemoveDuplicate::GenerateNewWord>},
        {"DoGenerate", GenerateLevelTree::DoGenerate},
    };
    GetComponent<Button>()->onClick.Add(kCommands.at(command));
}

}  // namespace KilnDemos
