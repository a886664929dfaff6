/*
 * Runs the resource services against a small content tree: loading by name, scenes, configuration
 * tables, and components that follow the language. The fixture writes that tree, starts with the
 * built-in resources alone, and lets a test call EnterPackage to put the Game package in front of
 * them. Several tests then leave the game and check what is forgotten, destroyed or kept. Failures
 * show up as null results and as error lines, which TakeErrors collects in order.
 */
#include "framework/FrameworkTest.h"
#include "framework/language/LanguageComponentBase.h"
#include "framework/language/LanguageManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/ConfigTableLoadManager.h"
#include "framework/resources/ImageExtension.h"
#include "framework/resources/ResManager.h"
#include "framework/resources/SceneManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/text/TextRenderer.h"
#include "platform/packages/Packages.h"
#include "support/TestContent.h"
#include "support/sandbox/WithSandbox.h"

namespace KavriFramework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Returns the language and key joined, such as "ZH_HK_title", so that the text or asset name a
// component ends up with shows which language reached it.
class Localised : public LanguageComponentBase {
public:
    std::string GetLanguageStr(int, const std::string& languageKey) override {
        return EnumName(LanguageManager::Instance()->CurrentSystemLanguage) + "_" + languageKey;
    }
};

class ResourceServices : public Kiln::Testing::WithSandbox<FrameworkTest> {
protected:
    ResourceServices() {
        options.builtInFolder = content.BuiltIn();
        sandboxOptions.servedFolder = content.Served();
        // Origin and Rows exist in two places with different contents, so the value that is read
        // tells which source it came from: "built in" or "package", [1] or [2]. The logo exists
        // for ZH_CN and ZH_TW but not for ZH_HK, which the fallback test needs.
        content.Build({
            {"builtin/Icons.svg",
             R"(<svg size="4"><sprite id="dot"/><sprite id="ZH_CN_logo"/><sprite id="ZH_TW_logo"/></svg>)"},
            {"builtin/Tint.material.xml", R"(<Material _Color="#ff0000"/>)"},
            {"builtin/Origin.txt", "built in"},
            {"builtin/ConfigTable/Rows.json", "[1]"},
            {"builtin/Page.xml", R"(<Object size="10">
                <Text name="Title"><Localised languageKey="title"/></Text>
                <Image name="Logo" active="false"><Localised languageKey="logo" componentType="Image"/></Image>
                <Image name="Icon"/><RawImage name="Photo"/></Object>)"},
            {"builtin/GameLobbyScene.xml", "<Scene/>"},
            {"builtin/Kinds.xml", R"(<Object>
                <RawImage name="Raw"><Localised languageKey="logo" componentType="RawImage"/></RawImage>
                <TextRenderer name="Label"><Localised languageKey="word" componentType="TextLabel"/></TextRenderer>
                <ParticleSystem name="Sparks"><Localised languageKey="logo" componentType="ParticleSystem"/>
                </ParticleSystem></Object>)"},
            {"builtin/OrvikScene.xml", "<Scene/>"},
            {"Game/package.xml", R"(<Package version="1"/>)"},
            {"Game/Origin.txt", "package"},
            {"Game/Start.xml", "<Scene/>"},
            {"served/public/game/Rows.json", "[2]"},
        });
    }

    void OnStart() override {
        FrameworkTest::OnStart();
        // The pages use Localised as a tag, so the type has to be registered before a page is
        // instantiated.
        RegisterComponents<Localised>();
        resources = ResManager::Instance();
    }

    // Opens the Game package from a simulated build and makes it the default. The opening takes
    // frames, so the helper runs them until it has succeeded, and only then do loads by plain name
    // find the package's assets.
    void EnterPackage() {
        AssetPackageManager::Initialize(true);
        const auto opening =
            Packages::CreatePackage("Game")->InitializeAsync({.simulateManifestPath = Packages::SimulateBuild("Game")});
        ASSERT_TRUE(RunUntil([&] { return opening->Succeeded(); }));
        AssetPackageManager::SetDefaultPackage("Game", true);
    }

    Ref<SceneObject> OpenPage() { return resources->LoadInstance("Page").As<SceneObject>(); }

    Testing::TestContent content;
    Ref<ResManager> resources;
};

TEST_F(ResourceServices, TheFirstRequestFixesTypeAndSourceUntilTheGameIsLeft) {
    EXPECT_TRUE(resources->Load<Sprite>("dot"));
    // The name is already bound to a Sprite, so asking for the same name as a Texture gives null.
    EXPECT_FALSE(resources->Load<Texture>("dot"));
    // Two loads and this lookup make three requests, which matches the count of 3, so the refused
    // one is counted as well.
    EXPECT_EQ(resources->GetAssetInfo("dot", {}, EnumResLoadType::Default)->RefCount, 3);

    EXPECT_EQ(resources->Load<TextAsset>("Origin")->Text(), "built in");
    EnterPackage();
    // The package now has an Origin too, but the name keeps the source of its first request. Only
    // DestroyAllRes, which forgets that request, lets the next load find the package's file.
    EXPECT_EQ(resources->Load<TextAsset>("Origin")->Text(), "built in");
    resources->DestroyAllRes();
    EXPECT_EQ(resources->Load<TextAsset>("Origin")->Text(), "package");

    LeaveGame();
    EXPECT_FALSE(AssetPackageManager::Initialized());
    // Leaving the game shuts the package manager down, so it returns null here and the same name
    // falls back to the built-in text.
    EXPECT_FALSE(AssetPackageManager::LoadAssetSync("Origin"));
    EXPECT_EQ(resources->Load<TextAsset>("Origin")->Text(), "built in");
}

TEST_F(ResourceServices, FailuresAreErrorLines) {
    EXPECT_FALSE(resources->Load(""));
    EXPECT_FALSE(resources->LoadInstance("Nothing"));
    // Origin does load, but as a text asset, which cannot be instantiated. Its error line
    // therefore differs from that of a missing name.
    EXPECT_FALSE(resources->LoadInstance("Origin"));
    EXPECT_FALSE(resources->Load("Other", EnumResLoadType::AssetPackage));
    // Four calls give five lines, because LoadInstance("Nothing") reports twice: once for the
    // failed load and once for the null it got back.
    EXPECT_THAT(TakeErrors(), ElementsAre("Error:null path name.", "Resources Load Failure! Path:Nothing",
                                          "Error:null Resources load return _retObj.  资源路径引用为Null",
                                          "Error:null Instantiate _retObj.", "AssetPackage Load Failure! Path:Other"));
}

TEST_F(ResourceServices, AsynchronousLoadsCallBackOnceAndNotAfterTheGameIsLeft) {
    std::vector<bool> results;
    const ResManager::LoadedAction record = [&](const Ref<Object>& asset) { results.push_back(bool(asset)); };
    resources->LoadAsync("dot", record);
    resources->LoadAsync("Nothing", record);
    // Nothing may call back inside LoadAsync itself, not even for a name that does not exist.
    EXPECT_THAT(results, ElementsAre());
    Frames(3);
    resources->LoadAsync("dot", record);
    resources->LoadDeferredInstance("Page", record);
    Frame();
    // The first two results are from the earlier loads. The third is the repeated load of "dot",
    // done within a single frame; the deferred page needs one frame more.
    EXPECT_THAT(results, ElementsAre(true, false, true));
    Frame();
    EXPECT_TRUE(Scenes::Find("Page"));

    // This load is still pending when the game is left, so its callback is dropped. The fourth
    // result below belongs to the page.
    resources->LoadAsync("Origin", record);
    LeaveGame();
    Frames(3);
    EXPECT_THAT(results, ElementsAre(true, false, true, true));
}

TEST_F(ResourceServices, DownloadedAssetsAreListedAndDestroyedTogether) {
    LeaveGame();
    const Ref<Texture> photo = New<Texture>(1, 1);
    photo->SetName("photo");
    // Repeating the same texture and address adds nothing, while a second address for the same
    // texture gets a line of its own. That makes two entries out of three messages.
    for (const std::string url : {"a", "a", "b"})
        MessageCenter::Instance()->SendMessage("RecordDownloadAsset", {}, photo, url);
    // A body that is not an engine object is refused with an error line and leaves the list as it
    // was.
    MessageCenter::Instance()->SendMessage("RecordDownloadAsset", {}, 7);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not an engine object")));
    EXPECT_EQ(resources->GetAllDownloadAssetTip(),
              fmt::format("Texture count:2\nphoto{0} a\nphoto{0} b\n\n", photo->InstanceId()));

    LeaveGame();
    Frame();
    // The test still holds its Ref, but the texture itself has been destroyed, and a Ref to a
    // destroyed object tests false.
    EXPECT_FALSE(photo);
    EXPECT_EQ(resources->GetAllDownloadAssetTip(), "");
}

TEST_F(ResourceServices, OnlyTheLobbySceneEndsTheNodesOfAScene) {
    struct Child : TreeNode<Child> {};
    const Ref<SceneManager> scenes = SceneManager::Instance();
    // Made under the scene manager, so its life shows whether a scene change ended the manager's
    // child nodes.
    const Ref<Child> child = Child::Create(scenes);
    EnterPackage();
    scenes->LoadScene("Start", EnumSceneLoadType::AssetPackage);
    Frame();
    EXPECT_EQ(Scenes::CurrentName(), "Start");
    EXPECT_TRUE(child);

    scenes->LoadScene(SceneManager::ESceneType::GameLobbyScene, EnumSceneLoadType::Kiln);
    Frame();
    EXPECT_FALSE(child);

    // Goes back to a package scene so that the lobby seen at the end can only come from LeaveGame,
    // which loads it without being asked.
    scenes->LoadScene("Start", EnumSceneLoadType::AssetPackage);
    Frame();
    LeaveGame();
    Frame();
    EXPECT_EQ(Scenes::CurrentName(), "GameLobbyScene");
}

TEST_F(ResourceServices, AnAsynchronousSceneLoadIsPacedAndAlsoEndsWhenItFails) {
    const Routine loading =
        FrameTaskRunner::Instance()->StartRoutine(SceneManager::Instance()->AsyncLoadScene("OrvikScene"));
    // The load is spread over frames: after 34 the scene must not have changed yet, and after 39
    // it must have. The exact frame in between is left open.
    Frames(34);
    EXPECT_EQ(Scenes::CurrentName(), "");
    Frames(5);
    EXPECT_EQ(Scenes::CurrentName(), "OrvikScene");
    EXPECT_FALSE(loading.IsRunning());

    const Routine failing =
        FrameTaskRunner::Instance()->StartRoutine(SceneManager::Instance()->AsyncLoadScene("Nowhere"));
    // A scene that does not exist must end the routine soon, with one error line. Otherwise a
    // caller waiting for the routine would wait for good.
    Frames(3);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Nowhere")));
}

TEST_F(ResourceServices, ATableComesFromItsSavedDownloadOrElseFromTheResources) {
    namespace Tables = ConfigTableLoadManager;
    // Reads the result straight after the call, so it relies on LoadJsonFromLocal calling back
    // before it returns. Without any text it gives "(none)".
    const auto local = [] {
        Tables::Text loaded;
        Tables::LoadJsonFromLocal("game/ConfigTable/Rows", [&](const Tables::Text& text) { loaded = text; });
        return std::string(Strings::Trim(loaded.value_or("(none)")));
    };
    // The callback writes to a local variable, so frames are run until it has answered. No answer
    // and a failed download both give false.
    const auto download = [&](const std::string& name) {
        std::optional<bool> outcome;
        Tables::LoadJsonFromCDN(name, [&](bool success, const Tables::Text&) { outcome = success; });
        EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        return outcome == true;
    };
    // Saving an empty text must not hide the table in the resources, so the read still gives [1].
    Tables::SaveJsonToLocal("game/ConfigTable/Rows", "");
    EXPECT_EQ(local(), "[1]");
    EXPECT_FALSE(download("game/Missing"));
    EXPECT_TRUE(download("game/Rows"));
    // Without arguments it writes out what was downloaded. The download named game/Rows is read
    // back as game/ConfigTable/Rows, which is why the local read changes to [2].
    Tables::SaveJsonToLocal();
    EXPECT_EQ(local(), "[2]");
    Tables::DeleteLocalSavePath();
    EXPECT_EQ(local(), "[1]");
    // A name that climbs out of the save folder is refused with an exception, not with an error
    // line.
    EXPECT_THROW(Tables::SaveJsonToLocal("../outside", "[]"), std::invalid_argument);
}

TEST_F(ResourceServices, ComponentsFollowTheLanguageAndCatchUpWhenEnabled) {
    const Ref<SceneObject> page = OpenPage();
    // Leaving the game would otherwise take the page with it, and the components below have to
    // outlive that.
    page->MakePersistent();
    LeaveGame();
    std::vector<bool> changes;
    for (int round = 0; round < 2; ++round) {
        LanguageManager::Instance()->SetCurrentSystemLanguage(
            EnumLanguage::ZH_HK, [&](bool changed, EnumLanguage) { changes.push_back(changed); });
    }
    // The second round sets the language that is already current, so its callback reports no
    // change.
    EXPECT_THAT(changes, ElementsAre(true, false));
    EXPECT_EQ(page->Find("Title")->GetComponent<Text>()->GetText(), "ZH_HK_title");

    // The logo was inactive during the change and catches up only now. There is no ZH_HK_logo, so
    // it takes the ZH_TW one, and the failed first attempt leaves the error line checked below.
    page->Find("Logo")->SetActive(true);
    EXPECT_EQ(page->Find("Logo")->GetComponent<Image>()->GetSprite()->Name(), "ZH_TW_logo");
    EXPECT_THAT(TakeErrors(), ElementsAre("Default Load Failure! Path:ZH_HK_logo"));
}

TEST_F(ResourceServices, RawImagesWorldLabelsAndParticlesFollowTheLanguageToo) {
    const auto page = resources->LoadInstance("Kinds").As<SceneObject>();
    // The page was opened before this call, so its components have to update in place.
    LanguageManager::Instance()->SetCurrentSystemLanguage(EnumLanguage::ZH_TW);
    // Asks for a Texture because that is the type under which the components asked first. As a
    // Sprite, the same name would give null.
    const auto logo = resources->Load<Texture>("ZH_TW_logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(page->Find("Raw")->GetComponent<RawImage>()->GetTexture(), logo);
    EXPECT_EQ(page->Find("Label")->GetComponent<TextRenderer>()->GetText(), "ZH_TW_word");
    EXPECT_EQ(page->Find("Sparks")->GetComponent<ParticleSystem>()->SharedMaterial()->MainTexture(), logo);
}

TEST_F(ResourceServices, ImagesTakePicturesByPath) {
    const Ref<SceneObject> page = OpenPage();
    const Ref<Image> icon = page->Find("Icon")->GetComponent<Image>();
    EXPECT_TRUE(MethodExtension::UpdateImageSprite(icon, "dot"));
    EXPECT_FALSE(MethodExtension::UpdateImageSprite(icon, "none"));
    // The sprite of "dot" is still shown, so the failed update before it did not clear the image.
    // Its 4x4 size comes from the size of the icon sheet.
    const Ref<Sprite> made = icon->ShownSprite();
    EXPECT_EQ(made->GetRect(), (Rect{0, 0, 4, 4}));

    const Ref<RawImage> photo = page->Find("Photo")->GetComponent<RawImage>();
    // The picture is set although the material "Plain" is missing. False means here that something
    // failed, not that nothing changed.
    EXPECT_FALSE(MethodExtension::UpdateImageRawSprite(photo, "dot", "Plain"));
    EXPECT_TRUE(photo->GetTexture());
    EXPECT_TRUE(MethodExtension::UpdateImageRawSprite(photo, "dot", "Tint"));
    EXPECT_EQ(photo->GetMaterial()->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Path:none"), "加载图片失败！none", HasSubstr("Path:Plain"),
                                          "加载材质失败！Plain"));

    Destroy(page);
    Frames(2);
    // The sprite made for the image goes when the image does. Updating through a Ref to a
    // destroyed image then returns false.
    EXPECT_FALSE(made);
    EXPECT_FALSE(MethodExtension::UpdateImageSprite(icon, "dot"));
    EXPECT_FALSE(MethodExtension::UpdateImageRawSprite(photo, "dot"));
}

}  // namespace
}  // namespace KavriFramework
