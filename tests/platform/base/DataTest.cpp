/*
 * Pins down the exact results of the basic data helpers: JSON records, text conversion, files,
 * preferences and random numbers. The record types are described to Boost once, and reading and
 * writing both follow that description. File tests work inside the fixture's own folder, and
 * Restart stands for ending and relaunching the program, which shows what is kept on disk and what
 * starts again.
 */
#include <unistd.h>

#include <map>

#include <fmt/format.h>

#include "platform/base/JsonRecord.h"
#include "platform/base/Preferences.h"
#include "platform/base/Random.h"
#include "support/RuntimeTest.h"

namespace Kiln {
namespace {

using namespace testing;
using Data = Testing::RuntimeTest;

// The order gives the numbers: Gold is 0 and Acorn 1. A field is written as the number, a map key
// as the name.
BOOST_DEFINE_ENUM_CLASS(Prize, Gold, Acorn)

struct Reply {
    // `errno` is a macro, so the member needs the underscore; in JSON the name has none.
    int errno_ = 5;
};
BOOST_DESCRIBE_STRUCT(Reply, (), (errno_))

struct Level : Reply {
    std::string name = "unnamed";
    float rating = 0.1F;
    Prize prize = Prize::Acorn;
    OrderedMap<Prize, int> rewards;
    std::optional<std::vector<int>> stages;
};
// Inherited members come first, so "errno" leads the text.
BOOST_DESCRIBE_STRUCT(Level, (Reply), (name, rating, prize, rewards, stages))

TEST_F(Data, ARecordIsWrittenInDeclaredOrder) {
    Level level;
    level.name = "a\"\n\xff";
    // Acorn is put in first and written first, although Gold has the lower number.
    level.rewards = {{Prize::Acorn, 2}, {Prize::Gold, 1}};
    EXPECT_EQ(ToJsonText(level),
              R"({"errno":5,"name":"a\"\n�","rating":0.1,"prize":1,"rewards":{"Acorn":2,"Gold":1},"stages":null})");
}

TEST_F(Data, ARecordIsReadLeniently) {
    // A byte order mark is skipped, names match in any case, numbers and texts convert into each
    // other, null keeps the default, the key "0" means Gold, and unknown members are ignored.
    const auto level = FromJsonText<Level>(
        "\xEF\xBB\xBF"
        R"({"ERRNO":"7","Name":12,"rating":null,"prize":0,"rewards":{"Acorn":3,"0":4},"stages":[1,2.0],"other":{}})");
    EXPECT_EQ(ToJsonText(level),
              R"({"errno":7,"name":"12","rating":0.1,"prize":0,"rewards":{"Acorn":3,"Gold":4},"stages":[1,2]})");
}

TEST_F(Data, UnusableJsonIsRefusedWithoutBeingQuoted) {
    // The brackets are balanced, so only the depth can be the reason for refusal.
    const std::string tooDeep = R"({"other":)" + std::string(64, '[') + std::string(64, ']') + "}";
    for (const std::string& text :
         {std::string(R"({"name":"secret)"), std::string("[]"), std::string(R"({"errno":"secret"})"),
          std::string(R"({"errno":4294967296})"), std::string(R"({"errno":1.5})"), std::string(R"({"rating":1e999})"),
          std::string(), tooDeep}) {
        // The message may reach a log, so it must not repeat values from the text.
        EXPECT_THAT([&] { FromJsonText<Level>(text); }, ThrowsMessage<JsonError>(Not(HasSubstr("secret")))) << text;
    }
}

TEST_F(Data, TextConvertsBetweenEncodings) {
    EXPECT_EQ(Utf::ToUtf16("a窯😀"), u"a窯😀");
    EXPECT_EQ(Utf::FromUtf16(u"a窯😀"), "a窯😀");
    EXPECT_EQ(Utf::FromUtf16(std::u16string{0xD83D, u'a'}), "�a");
    // 1 + 2 + 3 + 4 for the pair, then 3 for a lone half, 1, and 3 for the last: 17. A lone half
    // counts as the replacement character.
    EXPECT_EQ(Utf::Utf8Length(std::u16string{u'a', u'é', u'窯', 0xD83D, 0xDE00, 0xDC00, u'a', 0xD83D}), 17U);
    EXPECT_EQ(Utf::Sanitize("a\xE7\xAA"), "a�");
    // Text that was put in is not searched again, and a place without an argument stays.
    EXPECT_EQ(Strings::Substitute("{1} {0} {2} {x}", {"{1}", "b"}), "b {1} {2} {x}");
    EXPECT_EQ(Strings::ParseInt(" +12 "), 12);
    EXPECT_EQ(Strings::ParseInt("12x"), std::nullopt);
}

TEST_F(Data, AnExcerptKeepsTheStartOfALongTextBetweenCharactersAndItsLength) {
    EXPECT_EQ(Strings::Excerpt("abcd", 4), "abcd");
    EXPECT_EQ(Strings::Excerpt("abcde", 4), "abcd…(5 bytes)");
    // Four bytes would end inside the three-byte character, so the cut moves back to 2.
    EXPECT_EQ(Strings::Excerpt("ab窯x", 4), "ab…(6 bytes)");
    EXPECT_EQ(Strings::Excerpt("abc😀", 6), "abc…(7 bytes)");
    // With no character start in sight, the cut moves back three bytes at most, from 50 to 47.
    EXPECT_EQ(Strings::Excerpt(std::string(100, '\x80'), 50), std::string(47, '\x80') + "…(100 bytes)");
    EXPECT_EQ(Strings::Excerpt(std::string(31457280, 'x')), std::string(2048, 'x') + "…(31457280 bytes)");
}

TEST_F(Data, AFailedWriteLeavesTheOldFileAndNothingBesideIt) {
    const Path file = folder / "saves/level.txt";
    ForEachFailingFileOperation([&] {
        Files::Write(file, "old");
        bool failed = false;
        WithFailure([&] {
            try {
                Files::Write(file, "new");
            } catch (const std::system_error&) {
                failed = true;
            }
        });
        // Whichever operation fails, the file holds one whole text, and the new one only if Write
        // did not throw.
        EXPECT_EQ(Files::Read(file), failed ? "old" : "new");
        EXPECT_THAT(Files::List(file.parent_path()), ElementsAre(file));
    });
}

TEST_F(Data, OnlyTheWritesThatAnotherProcessLeftAreSweptAway) {
    const Path saves = folder / "saves";
    const std::string ours = fmt::format("b.sav.{}-1.tmp", getpid());
    // A process number that is certain to differ from this one's.
    const std::string another = getpid() == 1 ? "a.sav.2-3.tmp" : "a.sav.1-3.tmp";
    for (const std::string& name :
         {another, ours, std::string("c.tmp"), std::string("d.sav"), std::string("e.1-x.tmp"), "deeper/" + another})
        Files::Write(saves / name, "cut");
    Files::RemoveAbandonedWrites(saves);
    // Only the file with another process's number goes. Names that do not fit the pattern stay,
    // and so does everything in folders below.
    EXPECT_THAT(Files::List(saves, true), ElementsAre(saves / ours, saves / "c.tmp", saves / "d.sav", saves / "deeper",
                                                      saves / "deeper" / another, saves / "e.1-x.tmp"));
}

TEST_F(Data, PathsThatLeaveTheirFolderAreTold) {
    EXPECT_TRUE(Files::IsContained("a/b..c"));
    // A backslash also separates folders here, so the last path climbs out as well.
    for (const char* path : {"", "/etc", "..", "a/../../b", "a\\..\\b"}) EXPECT_FALSE(Files::IsContained(path)) << path;
}

TEST_F(Data, PreferencesSurviveARestartAndADamagedFileGivesDefaults) {
    Preferences::SetInt("volume", 3);
    Restart();
    EXPECT_EQ(Preferences::GetInt("volume", 9), 3);
    Files::Write(options.persistentFolder / "preferences.json", "{\"volume\"");
    Restart();
    EXPECT_EQ(Preferences::GetInt("volume", 9), 9);
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(Data, ASeedReplays) {
    const std::string guid = Random::Guid();
    // The fixed 4 and the [89ab] are the version and variant digits of a random UUID.
    EXPECT_THAT(guid, MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(Random::Guid(), guid);
    // The generator starts from the same seed again, so the first value returns.
    Restart();
    EXPECT_EQ(Random::Guid(), guid);
}

}  // namespace
}  // namespace Kiln
