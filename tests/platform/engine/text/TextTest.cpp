/*
 * Tests the layout of text without a screen where it can and its drawing where it must. The Texts
 * fixture replaces the default fonts with one known font, so widths and line breaks can be stated
 * in numbers. Block builds a laid out text, and Lines and GlyphCount recover from its public
 * queries what a reader would see. The later tests draw through a Sketch or a camera and examine
 * the colours and bounds of the picture, including what happens when fallbacks vanish or the glyph
 * atlas overflows.
 */
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/text/Fonts.h"
#include "platform/engine/text/GlyphAtlas.h"
#include "platform/engine/text/TextRenderer.h"
#include "support/EngineTest.h"
#include "support/graphics/Screenshot.h"
#include "support/graphics/Sketch.h"
#include "support/graphics/SystemFonts.h"

namespace Kiln::Testing {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class Texts : public EngineTest {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        // Without a loader the fallback set below is the only source of glyphs.
        Fonts::SetDefaultLoader(nullptr);
        font = Font::FromBytes("Sans", SystemTextFont());
        Fonts::SetFallbacks({font});
    }

    static void AddEmoji() {
        Fonts::DefaultSpriteAsset()->SetFallbacks({SpriteAsset::FromBytes("Emoji", SystemEmojiFont())});
    }

    static TextBlock Block(std::string_view text, const TextStyle& style = {.size = 10}, Vec2 box = Vec2(0)) {
        TextBlock block;
        block.SetText(text);
        block.SetStyle(style);
        block.SetBox(box);
        return block;
    }

    static std::vector<std::string> Lines(const TextBlock& block) {
        std::vector<std::string> lines(block.LineCount());
        for (size_t line = 0; line < lines.size(); ++line) {
            // Asks for the offset at half the height of each line, which assumes that all lines
            // are as high as the first. It therefore suits only texts of one size.
            const float y = (static_cast<float>(line) + 0.5f) * block.CaretAt(0).height;
            const size_t start = block.OffsetAt({-1, y});
            // Points far to the left and right of a line yield its first and last offset.
            lines[line] = block.PlainText().substr(start, block.OffsetAt({1e6f, y}) - start);
        }
        return lines;
    }

    static size_t GlyphCount(const TextBlock& block) {
        std::vector<Vertex> vertices;
        block.AppendTriangles(vertices, Vec2(0), 1);
        // A glyph is drawn as two triangles, so 6 vertices make one.
        return vertices.size() / 6;
    }

    Ref<Font> font;
};

TEST_F(Texts, LinesBreakWhereChineseAndLatinReadersExpect) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"春眠不觉晓处处", {"春眠不觉", "晓处处"}},
        {"春眠不觉，晓", {"春眠不", "觉，晓"}},
        {"春眠不「覺曉」", {"春眠不", "「覺曉」"}},
        {"one two three", {"one two ", "three"}},
        {"春眠 melody", {"春眠 ", "melody"}},
        {"0123456789", {"0123456", "789"}},
        {"一\n\n二\n", {"一", "", "二", ""}},
        {"\uFFFF一🇳🇴", {"\uFFFF一🇳🇴"}},
        {"", {""}},
    };
    // At size 10 a Chinese character is 10 wide, so a width of 42 holds four. A closing comma may
    // not begin a line and takes the character before it along; an opening bracket may not end
    // one. Latin words move whole, unless a word alone is too long, as the ten digits are. An
    // empty text still has one line.
    for (const auto& [text, lines] : cases)
        EXPECT_THAT(Lines(Block(text, {.size = 10}, {42, 0})), ElementsAreArray(lines));
}

TEST_F(Texts, MeasuresAreValidAtOnceAndATextFitsItsOwnMeasure) {
    TextBlock block = Block("你好世界");
    EXPECT_EQ(block.Measure(), Vec2(40, 13));
    // A width of 25 holds two characters of 10, which makes two lines of 13.
    EXPECT_EQ(block.Measure(25), Vec2(20, 26));
    block.SetText("你好 ");
    // The space at the end adds nothing to the measured width.
    EXPECT_EQ(block.Measure(), Vec2(20, 13));
    // Offsets count UTF-8 bytes: the first character takes 3, so offset 3 lies right behind it.
    EXPECT_EQ(block.CaretAt(3).x, 10);

    block.SetText("Waves travel over water");
    block.SetStyle({.size = 27.3f, .align = TextAlign::Right, .verticalAlign = VerticalAlign::Middle});
    // The box is exactly as wide as the text at an uneven size, where the slightest rounding
    // difference would wrap the last word.
    block.SetBox({block.Measure().x, 100});
    EXPECT_EQ(block.LineCount(), 1);
    EXPECT_NEAR(block.Bounds().Center().y, 50, 0.01);
    EXPECT_LT(Block("AV").Measure().x, Block("A").Measure().x + Block("V").Measure().x) << "kerning";
}

// Names of tags may be in capitals and values in quotes, and a tag left open is accepted. An
// unknown tag, a closing tag without its opening, a negative size or a malformed colour stays in
// the text as written. An invalid byte becomes U+FFFD.
TEST_F(Texts, TagsAreReadOnlyWhenSwitchedOnAndWellFormed) {
    const std::tuple<Markup, std::string, std::string> cases[] = {
        {Markup::Angle, "<color=#ff0000><b>a</b></color><size=20>b</size><br><i>c", "ab\nc"},
        {Markup::Angle, "<COLOR=\"red\">a</color> 1<2 <x> </b><size=-1><color=#12>",
         "a 1<2 <x> </b><size=-1><color=#12>"},
        {Markup::Square, "[color=#00ff00]a[/color]<b>", "a<b>"},
        {Markup::None, "<b>a</b>[b]", "<b>a</b>[b]"},
        {Markup::None, "a\xFF", "a\uFFFD"},
    };
    for (const auto& [markup, text, plain] : cases) EXPECT_EQ(Block(text, {.markup = markup}).PlainText(), plain);
    // Widths add up to 10 + 30, while the larger character alone sets the line's height: 3 * 13.
    EXPECT_EQ(Block("一<size=30>二</size>", {.size = 10, .markup = Markup::Angle}).Measure(), Vec2(40, 39));
}

TEST_F(Texts, WhatDoesNotFitIsCutMarkedOrShrunk) {
    const auto fitted = [](TextOverflow overflow, bool wrap) {
        return Block("一二三四五六七八九十", {.size = 10, .wrap = wrap, .overflow = overflow}, {40, 30});
    };
    EXPECT_EQ(GlyphCount(fitted(TextOverflow::Overflow, true)), 10u);
    // Two lines of 13 fit into a height of 30 and a third does not, which leaves 2 * 4 characters.
    EXPECT_EQ(GlyphCount(fitted(TextOverflow::Truncate, true)), 8u);
    const TextBlock marked = fitted(TextOverflow::Ellipsis, false);
    EXPECT_THAT(Lines(marked), ElementsAre("一二三"));
    // The mark is a fourth glyph that takes up room in the line but is not part of its text.
    EXPECT_EQ(GlyphCount(marked), 4u);
    const TextBlock shrunk = fitted(TextOverflow::Shrink, true);
    EXPECT_EQ(GlyphCount(shrunk), 10u);
    EXPECT_LE(shrunk.Bounds().height, 30);
}

TEST_F(Texts, ALiveTextFollowsTheFallbacksAndShowsBoxesWithoutThem) {
    // Several code points joined into one family, and two that form one flag, count as one
    // character each.
    const TextBlock family = Block("👨‍👩‍👧🇳🇴");
    const TextBlock word = Block("字\u200B");
    EXPECT_EQ(GlyphCount(family), 2u) << "one box for each";
    const float boxes = family.Measure().x;
    // The blocks already exist and are not touched again; they must notice the new fallback by
    // themselves.
    AddEmoji();
    EXPECT_EQ(GlyphCount(family), 2u) << "one picture for each";
    EXPECT_GT(family.Measure().x, boxes);

    EXPECT_EQ(word.Measure().x, 10);
    DestroyNow(font);
    // The missing character turns into a box 7 wide, whereas the zero width space gets none.
    EXPECT_EQ(word.Measure().x, 7);
    EXPECT_EQ(GlyphCount(word), 1u);
}

TEST_F(Texts, ADamagedFontFailsToLoad) {
    // An empty file, a signature with nothing behind it and a real font cut off after 300 bytes.
    for (const std::string& file : {std::string(), std::string("OTTO and no more"), SystemTextFont().substr(0, 300)}) {
        EXPECT_THROW(Font::FromBytes("Damaged", file), std::runtime_error);
    }
}

TEST_F(Texts, ASpecimenShowsColoursEmojiAndOutlinesInOneCall) {
    UseGraphics();
    Screen::Resize(750, 700);
    AddEmoji();
    const TextBlock blocks[] = {
        Block("<color=#ff0000>简体中文</color> 繁體中文 <b>Bold 粗体</b> <i>Italic</i>",
              {.size = 40, .markup = Markup::Angle}),
        Block("Emoji 💙😀❤️👨‍👩‍👧🇳🇴1️⃣ 123 \U00010300",
              {.size = 48, .color = {0, 1, 0, 1}}),
        Block("Outline 描边", {.size = 64,
                               .outlineWidth = 4,
                               .outlineColor = {0, 0, 1, 1},
                               .shadowOffset = {6, 6},
                               .shadowColor = {0.5f, 0.5f, 0.5f, 1}}),
        Block("The quick brown fox jumps over the lazy dog. 春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。",
              {.size = 24, .align = TextAlign::Center}, {700, 0}),
        Block("大", {.size = 220}),
    };
    // The distance from the start of the array is the block's index, so the texts stand 100 pixels
    // apart. The broken x position keeps glyphs off whole pixels.
    const Sketch sketch([&](Batcher& batcher) {
        for (const TextBlock& block : blocks)
            block.Draw(batcher, glm::translate(Mat4(1), {20.3f, (&block - blocks) * 100, 0}));
    });
    const Screenshot shot;
    shot.Save("text-specimen");
    // Letters, colour pictures and outlines must share one batch; a switch of texture or shader
    // between them would add calls.
    EXPECT_EQ(Graphics::DrawCalls(), 1);
    const Rect red = shot.BoundsOf("#f00", {0, 0, 750, 100});
    EXPECT_NEAR(red.Center().x, 100, 4);
    EXPECT_NEAR(red.Center().y, 26, 2);
    EXPECT_GT(shot.At(190, 130).b, 150) << "the heart keeps its own colour";
    EXPECT_GT(shot.Count("#00f", {0, 200, 750, 100}), 2000);
}

TEST_F(Texts, AFullAtlasStartsAfreshWithoutSpoilingTheFrame) {
    UseGraphics();
    Screen::Resize(200, 200);
    const std::uint64_t revision = Fonts::Revision();
    std::u32string many(160, U'\0');
    std::iota(many.begin(), many.end(), U'龍');
    // Taken together, 160 different glyphs of this size are more than the atlas holds, so some are
    // left out.
    EXPECT_LT(GlyphCount(Block(Utf::FromCodePoints(many), {.size = 192})), many.size());

    const TextBlock square = Block("■", {.size = 192});
    const Sketch sketch([&](Batcher& batcher) { square.Draw(batcher, Mat4(1)); });
    // A fully white inner area shows that the glyph was drawn whole, although the atlas had just
    // overflowed.
    EXPECT_EQ(Screenshot().Count("#fff", {50, 80, 90, 90}), 90 * 90);
    // The greater revision tells holders of old glyph positions that these no longer apply.
    EXPECT_GT(Fonts::Revision(), revision);

    const float grownHeight = Fonts::AtlasTexture()->Size().y;
    GlyphAtlas::Shrink();
    EXPECT_LT(Fonts::AtlasTexture()->Size().y, grownHeight);
    // Shrinking discards the glyph's place too, so the same block has to find a new one for the
    // next picture.
    EXPECT_EQ(Screenshot().Count("#fff", {50, 80, 90, 90}), 90 * 90);
}

TEST_F(Texts, AWorldLabelIsCentredOnItsObjectAndListedWithItsText) {
    UseGraphics();
    Screen::Resize(200, 200);
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(1);
    const Ref<TextRenderer> label = SceneObject::Create("Label")->AddComponent<TextRenderer>();
    label->GetTransform()->SetPosition({0.5f, 0.5f, 5});
    label->SetText("国");
    label->SetFontSize(60);

    // With 100 pixels a unit, (0.5, 0.5) lies 50 pixels right of and above the middle of the
    // screen.
    EXPECT_LT(glm::distance(Screenshot().BoundsOf("#fff", {0, 0, 200, 200}).Center(), Vec2(150, 50)), 3);
    const std::vector<VisibleObject> listed = Inspector::VisibleObjects();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].text, "国");
    // The character is 60 pixels wide here, and half of that left of 150 gives 120.
    EXPECT_NEAR(listed[0].rect.x, 120, 0.1);
}

}  // namespace
}  // namespace Kiln::Testing
