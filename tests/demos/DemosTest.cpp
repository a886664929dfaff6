/*
 * Runs each demo in the engine and checks the one effect that shows it works, through taps,
 * visible text, log lines and pixels. Start launches a demo by name, EveryDemo looks up its check
 * in kMainEffects and then takes a screenshot. The checks share `log`, which Logged fills, so
 * counts cover the whole run of a test. The remaining tests cover failed downloads, input files
 * and the demos' tools without a scene.
 */
#include "demos/Demos.h"

#include "demos/framework/TestNodes.h"
#include "demos/pools/Bullet.h"
#include "demos/tools/EmojiTest.h"
#include "demos/tools/GenerateLevelTree.h"
#include "demos/tools/RemoveDuplicate.h"
#include "framework/storage/SaveDataManager.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/scene/Scenes.h"
#include "support/journey/JourneyTest.h"

namespace Kiln::Testing {
namespace {

using namespace KilnDemos;
using namespace testing;

class Demos : public JourneyTest {
public:
    Demos() { UseDemoContent(options); }

    void Start(std::string_view name, std::optional<std::string> input = std::nullopt) {
        StartDemo(FindDemo(name), std::move(input));
        driver->Wait(1);
    }

    /// How many log lines so far hold the text.
    std::ptrdiff_t Logged(std::string_view text) {
        // New lines are added to those already collected, so a later count still includes what an
        // earlier call took.
        std::ranges::move(TakeLog(), std::back_inserter(log));
        return std::ranges::count_if(log, [&](const std::string& line) { return Strings::Contains(line, text); });
    }

    static bool ShowsAvatar(const std::string& image) {
        // A picture that has not received its avatar still shows the placeholder sprite.
        return Scenes::Find(image)->GetComponent<Image>()->GetSprite() != Resources::Load<Sprite>("UI/Art/mark");
    }

    void Pages() {
        driver->Tap("OpenUiButton");
        const std::string first = TextOf("TitleText");
        // Only a second opening of the same page logs the reopening, so the count goes from 0 to
        // 1.
        EXPECT_EQ(Logged("再次打开："), 0);
        driver->Tap("OpenUiButton");
        EXPECT_THAT(TextOf("TitleText"), AllOf(StartsWith("我是弹出框"), Ne(first)));
        EXPECT_EQ(TextOf("ContentText"), Strings::ReplaceAll(TextOf("TitleText"), "弹出框", "内容文本"));
        EXPECT_EQ(Logged("再次打开：UI/GameUI/TestPopUpCanvas"), 1);
        // Kept to compare one background pixel with the page opened after the colour change.
        const KilnHost::Picture before = driver->Shot();
        driver->Tap("CloseButton");
        EXPECT_FALSE(IsVisible("TitleText"));
        driver->Tap("ChangeColorButton");
        driver->Tap("OpenUiButton");
        EXPECT_NE(driver->Shot().At(10, 10), before.At(10, 10));
    }

    void Tree() {
        EXPECT_EQ(Logged("downloadDatas.Count:4"), 1);
        EXPECT_EQ(Logged("DownloadFinish() "), 1);
        EXPECT_TRUE(ShowsAvatar("Picture0") && ShowsAvatar("Picture1") && ShowsAvatar("Picture2"));
        const auto child = TestInitNodeMono::Instance()->GetTestOtherNodeMono();
        EXPECT_EQ(child->GetTestInitNodeMono(), TestInitNodeMono::Instance());
        // The child is read before the exit below, which destroys it and makes the reference test
        // false.
        EXPECT_EQ(child->DisposeOrder, 100);
        driver->Tap("ExitScene");
        EXPECT_FALSE(child);
        // Exactly two lines per step: a step that is skipped or run again for a node changes the
        // count.
        for (const char* step : {").Init()", ").Ready()", ").Run()", ").Dispose()"}) EXPECT_EQ(Logged(step), 2) << step;
    }

    void Widgets() {
        driver->Tap("Kind");
        driver->Tap("Vase");
        EXPECT_EQ(TextOf("Kind/Label"), "Vase");
    }

    void HttpTasks() {
        for (const char* line : {"Picture (", " bytes in ", "GET /samples/echo/111", "POST /samples/echo/333 json",
                                 "POST /samples/echo/444 {}", "100%"}) {
            EXPECT_GE(Logged(line), 1) << line;
        }
        EXPECT_THAT(TakeErrors(), SizeIs(1)) << "the empty form";
        // OpenType fonts with CFF outlines begin with these four bytes, so an error page stored
        // under the font's name would fail here.
        EXPECT_THAT(Files::Read(folder / "module/AssetsResources/latin.otf"), StartsWith("OTTO"));
    }

    void Downloads() {
        EXPECT_EQ(Logged("100% 0/1"), 2);
        EXPECT_EQ(Logged("state:Success"), 2);
        // The match is exact, so a file requested twice fails as well as one never requested.
        EXPECT_THAT(TakeRequestPaths("/samples/"), UnorderedElementsAre(EndsWith("/1.png"), EndsWith("/latin.otf")));
    }

    void ObjectPool() {
        for (int click = 0; click < 7; ++click) driver->Tap(KilnHost::Point{375, 800});
        EXPECT_EQ(TextOf("Used"), "Total used objects: 7");
        // After 1.4 seconds no object may be back; one second later all seven are, which brackets
        // the release delay.
        driver->Wait(1.4);
        EXPECT_EQ(Logged("释放延迟对象"), 0);
        driver->Wait(1);
        EXPECT_EQ(TextOf("Used"), "Total used objects: 0");
        EXPECT_EQ(TextOf("Size"), "Total objects in pool: 7");
        EXPECT_EQ(Logged("Delayed event started at "), 7);
    }

    // Makes one pointer event per bullet: the press and frames - 1 moves, each 22 further right.
    // Seven frames end at x = 232, and 25 at x = 628. The final release returns to the start and
    // fires nothing.
    void Fire(int frames, float y) {
        driver->Pointer(KILN_POINTER_DOWN, {100, y});
        for (int shot = 1; shot < frames; ++shot)
            driver->Pointer(KILN_POINTER_MOVE, {100 + 22.0F * static_cast<float>(shot), y});
        driver->Pointer(KILN_POINTER_UP, {100, y});
    }

    void Bullets() {
        Fire(7, 1500);
        EXPECT_THAT(Scenes::FindAllOfType<Bullet>(), SizeIs(7));
        // Counting inactive bullets too gives the whole pool: 7 in flight and 13 idle.
        EXPECT_THAT(Scenes::FindAllOfType<Bullet>(true), SizeIs(20));
        driver->Wait(2);
        EXPECT_EQ(Logged("子弹被释放"), 7);
        Fire(25, 1500);
        // Twenty-five shots outrun the 20 pooled bullets, so the pool grows to 25. The activations
        // add up over both bursts: 7 + 25 = 32.
        EXPECT_THAT(Scenes::FindAllOfType<Bullet>(true), SizeIs(25));
        EXPECT_EQ(Logged("子弹被激活"), 32);
        driver->Wait(0.5);
    }

    void Gallery() {
        const KilnHost::ScreenObject label = driver->Require("Languages");
        const KilnHost::Picture picture = driver->Shot();
        // Counts pixels in the label's rows whose red exceeds blue by more than 150, as a flame
        // drawn in colour has, while grey or white text does not.
        int flamePixels = 0;
        for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.height); ++y) {
            for (int x = 0; x < picture.width; ++x)
                flamePixels += picture.At(x, y).r > picture.At(x, y).b + 150 ? 1 : 0;
        }
        EXPECT_GT(flamePixels, 100);
    }

    void Emoji() {
        driver->Tap("Input");
        // A plain emoji, a family of three joined by U+200D, and a flame. The first two are
        // removed and the flame stays.
        KilnHost::Check(kiln_text(host->Module(), "a😀b👨\u200D👩\u200D👧c🔥"));
        KilnHost::Check(kiln_key(host->Module(), 'q', 1));
        driver->Wait(0.1);
        EXPECT_EQ(TextOf("Input/Text"), "abc🔥");
        EXPECT_EQ(Logged("OnInputValueChanged:"), 1);
        // The length is in UTF-16 units before the removal: 4 letters, 5 emoji of 2 units each
        // except none, and 2 joiners would be miscounted in bytes or code points.
        EXPECT_EQ(Logged("长度:15  "), 1);
        EXPECT_EQ(TextOf("Result/Text"), "窑火🔥正???");
        driver->Tap("AutoInputField");
        // Both must hold: the sample ends in dots, and the input field shows the very same text.
        EXPECT_THAT(TextOf("Sample"), AllOf(EndsWith("..."), TextOf("Input/Text")));
    }

    void Nicknames() {
        for (const char* line : {"0 contains 1000 lines.", "1 contains 1000 lines.", "2 contains 500 lines."})
            EXPECT_EQ(Logged(line), 1) << line;
        // The last group is the short one, so its list must stop at number 500.
        driver->Tap("第2组\n500条");
        EXPECT_THAT(TextOf("Names/Content"),
                    AllOf(StartsWith("1号:\u3000\u3000青"), HasSubstr("\n500号:"), Not(HasSubstr("501号"))));
    }

    void Paths() {
        EXPECT_EQ(Logged("gameFilePath:" + (folder / "module/game/kiln/XXXX").string()), 1);
        for (const char* button : {"Save", "ShowPath", "MD5Inspect", "Load"}) driver->Tap(button);
        EXPECT_EQ(SaveDataManager::GetSaveData<std::string>("GZ"), "哈哈哈");
        EXPECT_EQ(Logged("MD5Inspect ABCD:False"), 1);
        EXPECT_THAT(TakeErrors(), SizeIs(3)) << "none of the inspected files exists";
        // Reads `log` directly, which holds the lines up to the last call of Logged.
        EXPECT_THAT(log, Contains("0"));
        driver->Wait(0.5);
        EXPECT_TRUE(IsVisible("初始化资源路径,啦啦啦???"));
    }

    void UniqueCharacters() {
        driver->Tap("Generate");
        EXPECT_EQ(Scenes::FindOfType<RemoveDuplicate>()->goalText, "窑火照山坡，唱歌🔥🎉");
    }

    void LevelTree() {
        const std::ptrdiff_t lines = Logged("");
        driver->Tap("Generate");
        EXPECT_EQ(Logged(""), lines) << "the tree is neither stored nor shown";
    }

    std::vector<std::string> log;
};

// Each demo in AllDemos needs an entry here, because at() throws for a name that is missing.
const std::map<std::string_view, void (Demos::*)()> kMainEffects = {
    {"pages", &Demos::Pages},         {"tree", &Demos::Tree},
    {"widgets", &Demos::Widgets},     {"http-tasks", &Demos::HttpTasks},
    {"downloads", &Demos::Downloads}, {"object-pool", &Demos::ObjectPool},
    {"bullets", &Demos::Bullets},     {"gallery", &Demos::Gallery},
    {"emoji", &Demos::Emoji},         {"nicknames", &Demos::Nicknames},
    {"paths", &Demos::Paths},         {"unique-characters", &Demos::UniqueCharacters},
    {"level-tree", &Demos::LevelTree}};

class EveryDemo : public Demos, public WithParamInterface<Demo> {};

TEST_P(EveryDemo, HasItsMainEffect) {
    Start(GetParam().name);
    (this->*kMainEffects.at(GetParam().name))();
    Shot("demo-" + std::string(GetParam().name));
}

// GoogleTest allows only letters, digits and underscores in these names, so the scene's name is
// used instead of a demo name such as "http-tasks".
INSTANTIATE_TEST_SUITE_P(Demos, EveryDemo, ValuesIn(AllDemos().begin(), AllDemos().end()),
                         [](const TestParamInfo<Demo>& test) { return std::string(test.param.scene); });

TEST_F(Demos, TheTreeSkipsPicturesThatFailedOrAreNotListed) {
    // Both the shortened list and the fault must be in place before the demo starts its downloads.
    TestOtherNodeMono::TestIconList().resize(2);
    Do(R"({"do":"fault","path":"/samples/user/avatar/1.","kind":"status","value":404})");
    Start("tree");
    Await("the download", [&] { return Logged("DownloadFinish() ") == 1; });
    EXPECT_EQ(Logged("downloadDatas.Count:3"), 1);
    // The first avatar's request fails, the second succeeds, and the third is no longer in the
    // list.
    EXPECT_THAT((std::array{ShowsAvatar("Picture0"), ShowsAvatar("Picture1"), ShowsAvatar("Picture2")}),
                ElementsAre(false, true, false));
    EXPECT_THAT(TakeErrors(), Each(HasSubstr("avatar/1.png")));
}

TEST_F(Demos, AnInputFileTakesTheSamplesPlace) {
    // Four lines once split: a byte order mark and a carriage return that must vanish, markup that
    // must show as typed, a blank line, and the empty rest after the last line break.
    Files::Write(folder / "names.txt", "\xEF\xBB\xBF<b>Ann\r\n\nBo\n");
    Start("nicknames", ReadInput(FindDemo("nicknames"), folder / "names.txt"));
    driver->Tap("第0组\n4条");
    EXPECT_EQ(TextOf("Names/Content"), "1号:　　<b>Ann\n2号:　　\n3号:　　Bo\n4号:　　\n");
}

TEST(DemoTools, AnUnknownNameOrAMissingFileIsExplained) {
    // The message quotes the wrong name and lists the valid ones, of which level-tree is checked
    // as a sample.
    EXPECT_THAT([] { FindDemo("page"); },
                ThrowsMessage<std::invalid_argument>(AllOf(HasSubstr("\"page\""), HasSubstr("level-tree"))));
    EXPECT_THAT([] { ReadInput(FindDemo("nicknames"), "absent.txt"); },
                ThrowsMessage<std::invalid_argument>(StrEq("there is no input file absent.txt")));
}

TEST(DemoTools, RemovingJoinedEmojiLeavesOtherCharactersWhole) {
    // The whole run around the joined pair goes, including the oranges that touch it, while the
    // orange after the space stays. The two letters lie outside the basic plane and lose only
    // their joiner, not half of themselves.
    EXPECT_EQ(EmojiTest::RemoveComplexEmojis("𝐀\u200D𝐁 🍊👩\u200D🔬🍊 🍊"), "𝐀𝐁  🍊");
}

TEST(DemoTools, EveryNodeOfALevelTreeHangsUnderTheLevelAbove) {
    // The tree differs from call to call, so the rules are checked on fifty of them.
    for (int round = 0; round < 50; ++round) {
        const auto tree = GenerateLevelTree::Generate();
        EXPECT_THAT(tree->nodes, SizeIs(AllOf(Ge(19), Le(28))));
        EXPECT_EQ(tree->nodes.back().level, 9);
        // Multisets keep repeated links, so a link listed twice on one side and once on the other
        // is noticed.
        std::multiset<std::pair<int, int>> upward;
        std::multiset<std::pair<int, int>> downward;
        for (const auto& node : tree->nodes) {
            EXPECT_EQ(node.parentNodes.empty(), node.level == 0);
            for (const int child : node.childNodes) downward.emplace(node.nodeID, child);
            for (const int parent : node.parentNodes) {
                EXPECT_EQ((*tree)[parent].level, node.level - 1);
                upward.emplace(parent, node.nodeID);
            }
        }
        EXPECT_EQ(upward, downward);
        // The largest tree has 28 nodes, so index 28 is out of range for every size.
        EXPECT_THROW((*tree)[28], std::out_of_range);
    }
}

}  // namespace
}  // namespace Kiln::Testing
