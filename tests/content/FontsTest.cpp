/*
 * Checks that the lobby package's own fallback font and emoji sprites can show text that no built
 * content uses. It reads the package from its loose folder, asks the font for each rare character,
 * then draws a label and looks for the emoji's colour.
 */
#include "platform/engine/assets/LayoutFile.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/text/Fonts.h"
#include "support/EngineTest.h"
#include "support/graphics/Screenshot.h"

namespace Kiln::Testing {
namespace {

using LobbyFonts = EngineTest;

TEST_F(LobbyFonts, DrawChineseThatNoContentUsesAndColourEmoji) {
    UseGraphics();
    const Path loose = options.builtInFolder / "loose/AssetsLobbyCorePackage";
    FolderLibrary package(loose, AssetIndex::Parse(Files::Read(FolderLibrary::IndexFile(loose))));
    const std::string list = package.Load("Config_FallbackFontConfig").As<TextAsset>()->Text();
    // The first line of the configuration names the font to load.
    const Ref<Font> fallback = package.Load(Strings::Words(list, "\n").at(0)).As<Font>();
    const std::string rare = "鳄鱼饕餮 鱷魚烏龜鬱 かなЖé★";
    for (const char32_t character : Utf::ToCodePoints(rare))
        EXPECT_TRUE(fallback->HasCharacter(character)) << Utf::FromCodePoint(character);

    Fonts::SetFallbacks({fallback});
    Fonts::DefaultSpriteAsset()->SetFallbacks({package.Load("EmojiAssetsVexo_emoji_pretty15").As<SpriteAsset>()});
    Instantiate(BuildLayout(R"(<Canvas name="Page"><Text name="Label" size="700 400" fontSize="60" text="Kiln )" +
                                rare + R"( 😀👍🏻❤️"/></Canvas>)",
                            package));
    Frame();
    const Screenshot shot;
    shot.Save("lobby-fonts");
    // The heart's red can only come from the colour sprites, as the label sets no colour of its
    // own.
    EXPECT_GT(shot.Count("#f44336", {0, 600, 750, 400}), 200) << "the heart";
}

}  // namespace
}  // namespace Kiln::Testing
