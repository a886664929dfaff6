/*
 * Builds a small content folder, starts the engine on it and checks how assets are found, decoded,
 * linked, shared and freed. The content forms a chain that several tests lean on: the scene's List
 * refers to the Row layout, which refers to a sprite, which lies in a texture shared with its
 * neighbour. Layout tests build XML directly and look at the resulting objects. Loads that are not
 * waited for finish as frames run, so those tests step frames before they look at results.
 */
#include <atomic>

#include "platform/engine/assets/AssetLoader.h"
#include "platform/engine/assets/LayoutFile.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/text/Fonts.h"
#include "support/EngineTest.h"
#include "support/TestContent.h"

namespace Kiln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Holder : public Component {
public:
    std::string label;
    Ref<Sprite> sprite;
    Ref<Holder> other;
    std::vector<Ref<SceneObject>> targets;

    // These names are also the attributes that a layout may set on a Holder element.
    KILN_FIELDS(Holder, Component, label, sprite, other, targets)
};

class Assets : public Testing::EngineTest {
protected:
    // Runs before OnStart, so the folder is named and filled by the time the engine starts.
    Assets() {
        options.builtInFolder = content.BuiltIn();
        // In Row.xml the root and its Cell refer to each other, a cycle that unloading has to cope
        // with. The flag is red in its top half only, which lets a test tell up from down.
        content.Build({
            {"builtin/UI/Icons.svg", R"svg(<svg>
                <defs><rect id="top" width="6" height="2" fill="#f00"/></defs>
                <sprite id="flag" size="6 4" slice="1 2 3 0"><use href="#top"/></sprite>
                <sprite id="block" size="20"><rect width="20" height="20" fill="#00f"/></sprite></svg>)svg"},
            {"builtin/UI/Row.xml",
             R"(<Holder sprite="@UI/flag" other="Cell"><Holder name="Cell" other=".."/></Holder>)"},
            {"builtin/Scenes/Main.xml", R"(<Scene><Holder name="List" other="@UI/Row"/></Scene>)"},
            {"builtin/Tables/Rows.json", "[1]"},
            {"builtin/All.sounds.xml",
             R"(<Sounds><Sound id="hum" format="ogg" loop="true"><Voice>A4:0.5</Voice></Sound></Sounds>)"},
        });
    }

    void OnStart() override {
        EngineTest::OnStart();
        RegisterComponents<Holder>();
    }

    // Unloading is spread over time, so this runs the engine until it is done; counts taken
    // earlier would prove nothing.
    void Unload() {
        const auto unloading = Resources::UnloadUnusedAssets();
        ASSERT_TRUE(RunUntil([&] { return unloading->IsDone(); }));
    }

    static Ref<SceneObject> Show(std::string_view xml) { return Instantiate(BuildLayout(xml, Resources::Library())); }

    Testing::TestContent content;
};

TEST_F(Assets, LoadByPathAndType) {
    EXPECT_EQ(Resources::Load<TextAsset>("Tables/Rows")->Text(), "[1]");
    EXPECT_NEAR(Resources::Load<AudioClip>("hum")->Length(), 0.5, 0.001);
    // Asking for a component type gives the component on the layout's root object, not a second
    // copy of the layout.
    EXPECT_EQ(Resources::Load<Holder>("UI/Row")->GetSceneObject(), Resources::Load<SceneObject>("UI/Row"));
    // An asset of another type gives an empty reference, just as an unknown path does.
    EXPECT_FALSE(Resources::Load<Sprite>("Tables/Rows"));
    EXPECT_FALSE(Resources::Load("Tables/None"));
}

TEST_F(Assets, SpritesOfASheetShareAnAtlasAndAlsoLoadAsTextures) {
    const Ref<Sprite> flag = Resources::Load<Sprite>("UI/flag");
    EXPECT_EQ(flag->GetTexture(), Resources::Load<Sprite>("UI/block")->GetTexture());
    EXPECT_EQ(flag->Border(), (SpriteBorder{1, 2, 3, 0}));
    const glm::ivec2 corner = flag->GetRect().Min();
    // Texture rows count upwards from the bottom, whereas SVG's y runs down. Of the flag's four
    // rows the red ones are therefore 2 and 3, and row 1 is clear. The corner is the sprite's
    // place within the atlas.
    EXPECT_EQ(flag->GetTexture()->GetPixel(corner.x, corner.y + 2).r, 1);
    EXPECT_EQ(flag->GetTexture()->GetPixel(corner.x, corner.y + 1).a, 0);

    const Ref<Texture> alone = Resources::Load<Texture>("UI/flag");
    // Loaded as a texture, the sprite is cut out to its own 6 by 4 pixels, so pixel positions
    // start at 0 here.
    EXPECT_EQ(alone->Size(), Vec2(6, 4));
    EXPECT_EQ(alone->GetPixel(5, 2).r, 1);
    EXPECT_EQ(alone->GetPixel(5, 1).a, 0);
}

TEST_F(Assets, TheDefaultFontHasOnlyWhatItsSourcesUse) {
    content.Build({{"builtin/Words.txt", "游戲"},
                   {"builtin/Fonts/Default.font.xml",
                    R"(<Font file="opentype/noto/NotoSansCJK-Regular.ttc" face="2" usedIn="content/builtin"/>)"}});
    EXPECT_TRUE(Fonts::Default()->HasCharacter(U'戲'));
    // The simplified form is a character of its own, so the traditional one in the text does not
    // bring it in.
    EXPECT_FALSE(Fonts::Default()->HasCharacter(U'戏'));
}

TEST_F(Assets, AReferenceNamesTheNearestObject) {
    // A doubled @ stands for a plain one, as a single @ would name an asset. Three objects here
    // are called Label: from Page the direct child wins, and from A its own child does. A single
    // dot is the object itself, two dots are its parent, and a plain name can also reach an
    // ancestor, as Page does from A.
    const auto page = Show(R"(<Holder name="Page" targets="Label B/Label" label="@@you">
        <Holder name="A" targets="Label . .. Page ../Label"><Object name="Label"/></Holder>
        <Object name="B"><Object name="Label"/></Object>
        <Object name="Label"/></Holder>)");
    EXPECT_EQ(page->GetComponent<Holder>()->label, "@you");
    EXPECT_THAT(page->GetComponent<Holder>()->targets, ElementsAre(page->Find("Label"), page->Find("B/Label")));
    EXPECT_THAT(page->Find("A")->GetComponent<Holder>()->targets,
                ElementsAre(page->Find("A/Label"), page->Find("A"), page, page, page->Find("Label")));
}

TEST_F(Assets, AnchorsAndInsetsPlaceRectangles) {
    const auto page = Show(R"(<Object name="Page" size="400 200" pivot="0 0">
        <Object name="Corner" anchor="top-right" pos="-10 -20" size="50 30"/>
        <Object name="Fill" anchor="stretch" inset="1 2 3 4"/>
        <Object name="Bar" anchor="bottom-stretch" size="0 40" inset="10"/>
        <Object name="Plain"/></Object>)");
    const auto boundsOf = [&](std::string_view name) {
        return page->Find(name)->GetComponent<RectTransform>()->BoundsIn(page->RawTransform());
    };
    // The anchored corner is the rectangle's own: its right edge is at 400 - 10 = 390 and its top
    // at 200 - 20 = 180, so it starts at 390 - 50 = 340 and 180 - 30 = 150.
    EXPECT_EQ(boundsOf("Corner"), (Rect{340, 150, 50, 30}));
    // Insets run left, top, right, bottom, while y counts from the bottom. The fourth, 4, is
    // therefore the y, and the size is 400 - 1 - 3 by 200 - 2 - 4.
    EXPECT_EQ(boundsOf("Fill"), (Rect{1, 4, 396, 194}));
    // The inset narrows only the stretched direction: the bar loses 10 on each side but still sits
    // at y 0 with its own height.
    EXPECT_EQ(boundsOf("Bar"), (Rect{10, 0, 380, 40}));
    // Without any placement an object is 100 by 100 in the middle of its parent.
    EXPECT_EQ(boundsOf("Plain"), (Rect{150, 50, 100, 100}));
}

TEST_F(Assets, AFaultyLayoutNamesItsLineAndLeavesNoObject) {
    const std::pair<std::string, std::string> cases[] = {
        {"<Holdr/>", "unknown component \"Holdr\""},
        {"<Holder colour='red'/>", "Holder has no field \"colour\""},
        {"<Holder other='Nobody'/>", "other: no object is called \"Nobody\""},
        {"<Holder targets='X'/><Object name='X'/><Object name='X'/>", "targets: several objects"},
        {"<Holder sprite='@Tables/Rows'/>", "sprite: There is no Sprite"},
        {"<Holder other='@Bad'/>", "other: \"Bad\" refers to itself"},
        {"<Object name='X' anchor='above'/>", "anchor: "},
    };
    for (const auto& [element, expected] : cases) {
        content.Build({{"builtin/Bad.xml", "<Object>\n" + element + "</Object>"}});
        Restart();
        EXPECT_FALSE(Resources::Load("Bad"));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("builtin/Bad.xml:2: " + expected)));
        Frame();
        // Objects made before the fault was met must be gone too.
        EXPECT_EQ(Scenes::ObjectCount(), 0);
    }
}

TEST_F(Assets, AnAsynchronousLoadEndsLaterAndAlsoWhenItFails) {
    // Keeps the signature of an Ogg file but no sound, so the file is found and only its decoding
    // fails.
    Files::Write(content.BuiltIn() / "files/hum.ogg", "OggS and nothing more");
    const auto row = Resources::LoadAsync<Holder>("UI/Row");
    const auto missing = Resources::LoadAsync("Nothing");
    const auto damaged = Resources::LoadAsync("hum");
    const auto hurried = Resources::LoadAsync("Tables/Rows");
    const auto dropped = Resources::LoadAsync("UI/block");
    int callbacks = 0;
    for (const auto& request : {row, missing, damaged, hurried, dropped}) request->WhenDone([&] { ++callbacks; });
    // No load may call back from within the call that starts it.
    EXPECT_EQ(callbacks, 0);
    hurried->WaitForCompletion();
    EXPECT_TRUE(hurried->Asset<TextAsset>());
    dropped->Release();

    Frames(2);
    // Four of five: the released request never calls back, while the missing and the damaged one
    // do, since failing is also an end.
    EXPECT_EQ(callbacks, 4);
    EXPECT_EQ(row->Asset<Holder>()->sprite, Resources::Load<Sprite>("UI/flag"));
    EXPECT_EQ(missing->Status(), OperationStatus::Failed);
    EXPECT_EQ(damaged->Progress(), 1);
    // Only the damaged file is logged; the missing path shows in its request's status alone.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Cannot load \"hum\"")));
}

TEST_F(Assets, EachAssetIsDecodedOnceWhereverTheLoadIsFinished) {
    // Atomic because decoding may happen on a pool thread, and shared so that the registered
    // decoder keeps the counter alive.
    const auto decodes = std::make_shared<std::atomic<int>>(0);
    RegisterAssetDecoder("texture",
                         [decodes, texture = FindAssetDecoder("texture")](const AssetInfo& info, std::string bytes) {
                             ++*decodes;
                             return texture(info, std::move(bytes));
                         });
    EXPECT_TRUE(Resources::Load<Holder>("UI/Row")->sprite);
    Frames(2);
    EXPECT_EQ(*decodes, 1);
    // Nothing holds the texture any more, so the load below has to decode it a second time.
    Unload();

    const auto load = Resources::LoadAsync<Sprite>("UI/block");
    int callbacks = 0;
    load->WhenDone([&] { ++callbacks; });
    load->WaitForCompletion();
    EXPECT_TRUE(load->Asset<Sprite>());
    EXPECT_EQ(callbacks, 1);
    // Gives work begun in the background time to arrive, which must neither decode the texture
    // again nor repeat the callback.
    Frames(2);
    EXPECT_EQ(*decodes, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(load->Asset<Sprite>()->GetTexture(), Resources::Load<Sprite>("UI/flag")->GetTexture());
}

TEST_F(Assets, ASceneWaitsForItsActivation) {
    const auto load = Resources::LoadSceneAsync("Main", false);
    Frames(5);
    // Without permission to activate, progress stops at 0.9 and none of the scene's objects exist
    // yet.
    EXPECT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(Scenes::Find("List"));
    load->AllowActivation();
    Frame();
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(Scenes::CurrentName(), "Main");
    EXPECT_TRUE(Scenes::Find("List"));

    // Row is a layout but not a scene, so loading it as one fails and is logged.
    EXPECT_FALSE(Resources::LoadScene("UI/Row"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("UI/Row")));
}

TEST_F(Assets, UnloadingKeepsWhatIsReachableAndFreesWholeChains) {
    const int textures = Texture::Count();
    Resources::LoadScene("Main");
    Unload();
    // The test holds none of these itself: the texture stays because List in the live scene leads
    // to it.
    EXPECT_TRUE(Scenes::Find("List")->GetComponent<Holder>()->other->sprite->GetTexture());

    Scenes::Replace("Empty", nullptr);
    // One pass must free the whole chain down to the texture, although the layout's two holders
    // still refer to each other.
    Unload();
    EXPECT_EQ(Scenes::ObjectCount(), 0);
    EXPECT_EQ(Texture::Count(), textures);
    // Freed assets can be loaded afresh.
    EXPECT_TRUE(Resources::Load<Holder>("UI/Row")->sprite->GetTexture());
}

}  // namespace
}  // namespace Kiln
