/*
 * Runs the content build on tiny packages held in memory and checks what comes out: expanded XML,
 * error messages, bundle names, synthesised sound and scrambled bytes. TestContent takes the
 * sources and builds them, and BundlesOf reads back the file names that the bundle tests compare.
 * Where one test builds twice with the same TestContent, the second build starts from the sources
 * and results that the first one left. Macro expansion, synthesis and encryption are called
 * directly, without a build.
 */
#include <gmock/gmock.h>

#include "pack/BundleEncryption.h"
#include "pack/Synthesiser.h"
#include "pack/XmlSource.h"
#include "support/TestContent.h"

namespace Kiln::Pack {
namespace {

using testing::HasSubstr;
using Testing::TestContent;

// Art, audio and tables make three bundles, listed in that order; the rebuild test indexes the
// list and relies on it.
const TestContent::Sources kPackage = {
    {"Game/package.xml", R"(<Package version="1"/>)"},
    {"Game/Art/Icons.svg", R"(<svg><sprite id="dot" size="8"><circle cx="4" cy="4" r="3"/></sprite></svg>)"},
    {"Game/Audio/All.sounds.xml", R"(<Sounds><Sound id="a" format="ogg"><Voice wave="noise">C6:0.1</Voice></Sound>
                                             <Sound id="b" format="mp3"><Voice>A4:0.1</Voice></Sound></Sounds>)"},
    {"Game/Tables/Rows.json", "[1]"},
};

std::vector<std::string> BundlesOf(const TestContent& content) {
    std::vector<std::string> names;
    for (const fs::path& file : ListFiles(content.Served() / "Bundles/Android")) {
        if (file.extension() == ".bundle") names.push_back(file.filename());
    }
    return names;
}

TEST(ContentBuild, MacrosExpand) {
    // With a = 4 the first case gives (4 + 1) * -2 = -10, 4 % 3 = 1 and 7 / 2 = 3.5; cos takes
    // degrees, and {0} without a dollar sign stays as it is. In the `each` case the last name
    // takes the rest of the words, so v is "1 2".
    const std::pair<std::string, std::string> cases[] = {
        {R"(<Let a="4"/><r v="${(a + 1) * -2} ${a % 3} ${max(a, 7) / 2} ${cos(90)} {0}"/>)",
         R"(<r v="-10 1 3.5 0 {0}"/>)"},
        {R"(<r><Repeat count="3"><If test="${i != 1}"><n v="${i}"/></If></Repeat></r>)",
         R"(<r><n v="0"/><n v="2"/></r>)"},
        {R"(<r><Repeat each="a 1 2, b 3 4" as="k v" index="n"><n v="${n}${k}${v}"/></Repeat></r>)",
         R"(<r><n v="0a1 2"/><n v="1b3 4"/></r>)"},
        {R"(<Define tag="P" t="x"><a t="${t}" k="1"><b/></a></Define><r><P k="2"><c/></P><P t="y"/></r>)",
         R"(<r><a t="x" k="2"><b/><c/></a><a t="y" k="1"><b/></a></r>)"},
        {R"(<Define tag="In"><a><b><Slot/></b></a></Define><Define tag="Out"><In><c><Slot/></c></In></Define><Out><d/></Out>)",
         "<a><b><c><d/></c></b></a>"},
        {R"(<Import src="/_theme.xml"/><r><Include src="_row.xml" label="${ink}" pos="1"/><Include src="_row.xml"/></r>)",
         R"(<r><row text="blue" pos="1"/><row text="none"/></r>)"},
    };
    const Testing::TempFolder folder;
    WriteFile(folder / "_theme.xml", R"(<Let ink="blue"/>)");
    // The label has a default, so the second include, which passes none, gives "none". `pos` is no
    // parameter and lands on the included root as an attribute.
    WriteFile(folder / "sub/_row.xml", R"(<Param label="none"/><row text="${label}"/>)");
    for (const auto& [source, expected] : cases) {
        WriteFile(folder / "sub/case.xml", source);
        EXPECT_EQ(ToText(ExpandXml(folder.Get(), folder / "sub/case.xml")), expected);
    }
}

TEST(ContentBuild, AMistakeStopsTheBuildWithFileAndLine) {
    // File, text and the start of the expected message. The number after the file name is the line
    // of the faulty element, counted from 1 by the "\n" in the text.
    const std::array<std::string, 3> cases[] = {
        {"A.xml", "<Object>\n<Image sprite=\"@nowhere\"/></Object>", "builtin/A.xml:2: unknown asset \"nowhere\""},
        {"A.xml", "<Object>\n\n<Image></Object>", "builtin/A.xml:3: "},
        {"A.xml", "<Object>\n<Text text=\"${what}\"/></Object>", "builtin/A.xml:2: in ${what}: unknown name"},
        {"A.xml", "<Object><Include src=\"A.xml\"/></Object>", "builtin/A.xml:1: nested too deeply"},
        {"A.svg", "<svg>\n<sprite id=\"a\" size=\"9000\"/></svg>", "builtin/A.svg:2: a picture needs a size"},
        {"A.svg", "<svg size=\"4\">\n<rect fill=\"url(#gold)\"/></svg>", "builtin/A.svg:2: no definition has the id"},
        {"A.svg", "<svg size=\"4\"><sprite id=\"a\"/>\n<sprite id=\"a\"/></svg>",
         "builtin/A.svg:2: the address \"a\" is taken"},
        {"A.sounds.xml", "<Sounds><Sound id=\"a\">\n<Voice>H4</Voice></Sound></Sounds>", "builtin/A.sounds.xml:2: "},
        {"A.json", "{\n\"a\": 1,\n}", "builtin/A.json:3: "},
    };
    for (const auto& [file, text, expected] : cases) {
        const TestContent::Sources sources = {{"builtin/" + file, text}};
        EXPECT_THAT([&] { TestContent().Build(sources); },
                    testing::ThrowsMessage<std::runtime_error>(HasSubstr(expected)));
    }
}

TEST(ContentBuild, EqualContentGivesIdenticalBundles) {
    const TestContent first;
    const TestContent second;
    first.Build(kPackage);
    second.Build(kPackage);
    EXPECT_THAT(BundlesOf(first), testing::SizeIs(3));
    // Comparing names is enough to compare content here: the next test shows that a bundle's name
    // changes when its source does.
    EXPECT_EQ(BundlesOf(first), BundlesOf(second));
}

TEST(ContentBuild, OnlyWhatChangedIsBuiltAgainAndWhatIsGoneIsRemoved) {
    const TestContent content;
    content.Build(kPackage);
    const std::vector<std::string> before = BundlesOf(content);
    EXPECT_EQ(content.Build({}).stepsRun, 0);

    fs::remove(content.SourceFolder() / "Game/Art/Icons.svg");
    // Removing the icons costs no step; the one step is the changed table.
    EXPECT_EQ(content.Build({{"Game/Tables/Rows.json", "[2]"}}).stepsRun, 1);
    EXPECT_THAT(BundlesOf(content), testing::ElementsAre(before[1], testing::Ne(before[2])));
}

TEST(ContentBuild, NotesSoundAtTheirPitchAndTime) {
    Voice voice;
    // At 120 beats a minute a beat lasts 0.5 s: A4 until 0.5, a rest until 1.0 and Bb5 for two
    // beats until 2.0, so two seconds of samples.
    voice.Append("A4 - | Bb5:2", 120);
    const std::vector<float> samples = Synthesise({.voices = {voice}, .loop = true});
    ASSERT_EQ(samples.size(), 2U * kSampleRate);
    const auto hertzFrom = [&](double start) {
        // Counts upward zero crossings in a quarter of a second, one per period, so times 4 is
        // hertz. The result moves in steps of 4, hence the tolerance of 5. Silence never goes
        // below zero and counts 0.
        int rises = 0;
        for (int index = 0, first = static_cast<int>(start * kSampleRate); index < kSampleRate / 4; ++index)
            rises += samples[first + index] < 0 && samples[first + index + 1] >= 0;
        return rises * 4;
    };
    EXPECT_NEAR(hertzFrom(0.2), 440, 5);
    EXPECT_EQ(hertzFrom(0.7), 0);
    EXPECT_NEAR(hertzFrom(1.5), 932, 5);
}

TEST(ContentBuild, OnlyAudioBundlesAreScrambled) {
    EXPECT_FALSE(FileStreamEncryption::Encrypt({"game_gameres_art", "ab"}).Encrypted);
    EXPECT_FALSE(FileOffsetEncryption::Encrypt({"game_gameres_art", "ab"}).Encrypted);
    EXPECT_EQ(FileStreamEncryption::Encrypt({"game_gameres_audio", "ab"}).EncryptedData, ":9");
    // The data itself is unchanged behind 32 zero bytes.
    EXPECT_EQ(FileOffsetEncryption::Encrypt({"game_gameres_audio", "ab"}).EncryptedData, std::string(32, '\0') + "ab");
}

}  // namespace
}  // namespace Kiln::Pack
