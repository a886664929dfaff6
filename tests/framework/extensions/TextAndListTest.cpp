/*
 * Pins the behaviour of the logging, text, conversion and list helpers, including results that
 * look odd but that callers may depend on. Many helpers log an error and go on instead of
 * throwing, so the tests check the result together with the errors taken. Lives and Side are
 * described types that the JSON and enum conversions work on.
 */
#include "framework/extensions/AbbrevStringWithinLength.h"
#include "framework/extensions/JsonExtension.h"
#include "framework/extensions/MethodExtension.h"
#include "framework/extensions/ObjectDictionaryExtension.h"
#include "framework/extensions/ObjectListExtension.h"
#include "framework/extensions/RandomTool.h"
#include "framework/extensions/StringExtension.h"
#include "framework/extensions/ValueConversion.h"
#include "support/EngineTest.h"

namespace KavriFramework {
namespace {

using namespace ObjectListExtension;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Optional;
using testing::StartsWith;

// The values are separate bits, so Left and Right can be combined into 3, which has no name of its
// own.
enum class Side { None = 0, Left = 1, Right = 2 };
BOOST_DESCRIBE_ENUM(Side, None, Left, Right)

struct Lives {
    // The default is deliberately not zero here: it lets the tests tell a default object from a
    // zeroed one.
    int count = 3;
    std::vector<int> bonuses;
    Side side = Side::None;
};
// Boost.Describe makes known just the members listed here, so a new member has to be added to the
// list before the conversions can see it.
BOOST_DESCRIBE_STRUCT(Lives, (), (count, bonuses, side))

using Logging = Kiln::Testing::EngineTest;
using Texts = Kiln::Testing::EngineTest;
using Lists = Kiln::Testing::EngineTest;

TEST_F(Logging, ALineIsTheMessageThenThePrefixAndObeysItsSwitch) {
    // Drops whatever was logged before, so that the comparison below sees one line.
    TakeLog();
    DebugManager::LogGray("ok", "Tag");
    // The day, hour and minute depend on the time zone, so the pattern leaves them open and fixes
    // the seconds.
    EXPECT_THAT(
        TakeLog(),
        ElementsAre(MatchesRegex(R"(<color=#778899>ok</color><Kiln Log> \[2023/11/1[45] ..:..:20\.000\]\[Tag\] )")));

    DebugManager::Switches().isLogTime = false;
    // Called without arguments, this silences plain lines while errors still appear. Errors have
    // their own switch, isLogRed, turned off further down, so one error is left to take.
    DebugManager::SetDebugLogEnable();
    DebugManager::Log("hidden");
    DebugManager::LogError("shown");
    DebugManager::Switches().isLogRed = false;
    DebugManager::LogError("hidden");
    EXPECT_THAT(TakeLog(), ElementsAre("shown<Kiln Log> "));
    EXPECT_EQ(TakeErrors().size(), 1U);

    // An empty optional becomes an empty text, but its separator stays.
    EXPECT_EQ(DebugManager::ToDetailString(std::vector<std::optional<int>>{1, {}, 3}, ","), "1,,3");
    EXPECT_EQ(DebugManager::ToDetailString(std::map<int, Vec2>{{1, {2, 0.5f}}}, ","), "[1, (2,0.5)]");
}

TEST_F(Texts, PathsSplitAtBackslashesFirstAndLoseOnlyTheLastExtension) {
    using namespace StringExtension;
    // A backslash takes precedence over a slash: a\b/c.txt is cut after a\, and the slash stays in
    // the name. Without any separator, GetFileDir returns the whole text.
    EXPECT_EQ(GetFileName("a\\b/c.txt"), "b/c.txt");
    EXPECT_EQ(GetFileDir("a\\b/c.txt"), "a\\");
    EXPECT_EQ(GetFileDir("file.txt"), "file.txt");
    // The extension is what follows the last dot, even when a slash comes after it.
    EXPECT_EQ(GetExtension("a.b/c"), "b/c");
    EXPECT_EQ(GetFileNameNoExtension("dir.png/x.png.old.png"), "x.png.old");
}

TEST_F(Texts, AbbreviationsKeepCharactersWhole) {
    const struct {
        const char* text;
        int width;
        const char* reaching;
        const char* exceeding;
    } cases[] = {
        {"abcdef", 4, "abcd~", "abcd~"}, {"中文字符", 3, "中文~", "中~"}, {"abc", 3, "abc~", "abc"},
        {"中文", 4, "中文", "中文"},     {"a😀b", 2, "a😀~", "a~"},       {"abc", 0, "abc", "abc"},
    };
    // An ideograph counts as two columns. For 中文字符 at width 3, the first function stops once the
    // width is reached, after two ideographs (4 columns), and the second stops before it would be
    // exceeded, after one (2 columns). Width 0 means no limit.
    for (const auto& [text, width, reaching, exceeding] : cases) {
        EXPECT_EQ(AbbrevStringWithinLength::AbbrevEmojiStringWithinLength(text, width, "~"), reaching);
        EXPECT_EQ(StringExtension::AbbrevStringWithinLength(text, width, "~"), exceeding);
    }

    using Piece = AbbrevStringWithinLength::UnitString;
    using enum Piece::UnitWordType;
    // The letters a and b give no piece, while the blank between them does.
    EXPECT_THAT(AbbrevStringWithinLength::ExtractEmojis("a b😀中文"),
                ElementsAre(Piece{Other, " "}, Piece{Emoji, "😀"}, Piece{Other, "中文"}));
}

TEST_F(Texts, MarkedSegmentsAreListedAndRemoved) {
    using namespace StringExtension;
    // Segments are trimmed, and an opening mark without a closing one is ignored.
    EXPECT_THAT(GetStartEndStringList("x[ a ][b][", "[", "]"), ElementsAre("a", "b"));
    // A blank segment leaves the list empty, even though a filled one follows it.
    EXPECT_THAT(GetStartEndStringList("[ ][b]", "[", "]"), IsEmpty());
    // The pairs are taken by value because the function changes the text in place and the elements
    // of an initializer list are const.
    for (auto [text, left] : {std::pair<std::string, std::string>{"[a]", ""}, {"k[a]m[]n[b]", "kmn"}, {"k[", "k["}}) {
        RemoveStartEndString(text, "[", "]");
        EXPECT_EQ(text, left);
    }
    // The outer quotes go and the inner ones lose their backslashes. A single quote mark is too
    // short to be a quoted text and comes back as it is.
    EXPECT_EQ(ProcessAbnomalJsonString(R"("{\"a\":1}")"), R"({"a":1})");
    EXPECT_EQ(ProcessAbnomalJsonString("\""), "\"");
}

TEST_F(Texts, ValuesConvertOrFallBack) {
    // The empty part is skipped silently, whereas x and the number too large for an int are
    // skipped with an error each.
    EXPECT_THAT(StringExtension::SplitToList<int>("1,x,,3,99999999999", ","), Optional(ElementsAre(1, 3)));
    EXPECT_THAT(TakeErrors(),
                ElementsAre(StartsWith("SplitToList() x to type int error:"), StartsWith("SplitToList() 9")));

    std::string error;
    // An unknown word is simply false for a bool, and an unknown enum name falls back to the given
    // default; neither sets the error. It takes a failure without a default to give nullopt, an
    // error text and a logged line.
    EXPECT_EQ(ConvertToType<bool>("yes", error), false);
    EXPECT_EQ(ConvertToType<int>(2.5, error), 2);
    EXPECT_EQ(ConvertToType<Side>("Unknown", error, "Right"), Side::Right);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ConvertToType<Side>("Unknown", error), std::nullopt);
    EXPECT_NE(error, "");
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("ConvertToType() Unknown(default=) convert ")));
    // Names joined by a comma are combined: 1 | 2 is 3. Case matters, so left gives the zero
    // value.
    EXPECT_EQ(MethodExtension::ToEnum<Side>("Left, Right"), Side{3});
    EXPECT_EQ(MethodExtension::ToEnum<Side>("left"), Side::None);

    // The text "2" is converted to a number, while x and the empty value are left out.
    EXPECT_THAT(FindTypeAllSafe<int>(std::vector<std::any>{1, "2", "x", {}}), Optional(ElementsAre(1, 2)));
    const auto object = SceneObject::Create("A");
    EXPECT_THAT(FindTypeAllSafe<Ref<Transform>>(std::vector<Ref<Object>>{object, object->GetTransform()}),
                Optional(ElementsAre(object->GetTransform())));
}

TEST_F(Texts, ValueTextsHaveTheirStoredForms) {
    using namespace MethodExtension;
    // Zero, false and a null pointer are all stored as an empty text, which reads back as the
    // default value.
    EXPECT_EQ(ToJsonString(0) + ToJsonString(false) + ToJsonString(std::shared_ptr<int>()), "");
    EXPECT_EQ(ToObject<int>(""), 0);

    EXPECT_EQ(ToJsonString(Lives()), "");
    EXPECT_EQ(ToObject<Lives>("").count, 3);
    // As soon as one member differs from its default, all are written. A count of 0 differs from
    // the default 3, so it must not be mistaken for an empty object. The enum is written as its
    // number.
    for (const auto& [lives, text] : {std::pair{Lives{.count = 0}, R"({"count":0,"bonuses":[],"side":0})"},
                                      {Lives{.bonuses = {0}}, R"({"count":3,"bonuses":[0],"side":0})"}}) {
        EXPECT_EQ(ToJsonString(lives), text);
        EXPECT_EQ(ToJsonString(ToObject<Lives>(text)), text);
    }
    // The default of an optional is to be empty, so one that holds a default object is written in
    // full.
    EXPECT_EQ(ToJsonString(std::optional<Lives>(Lives())), R"({"count":3,"bonuses":[],"side":0})");
    // 90061 s is one day, one hour, one minute and one second. This form drops the day, and
    // SecondsToDayWith24HourTiming counts it as 24 more hours. For negative times each part has
    // its own sign.
    EXPECT_EQ(SecondsTo24HourTiming(90061), "01:01:01");
    EXPECT_EQ(SecondsTo24HourTiming(-61), "00:-01:-01");
    EXPECT_EQ(SecondsToDayWith24HourTiming(90061), "25:01:01");
    // Channels are clamped to 0 and 1, so 2 gives FF and -1 gives 00; alpha is left out. The way
    // back yields the clear colour for a text without a leading #.
    EXPECT_EQ(ColorToHtmlString({2, 0.5f, -1, 0}), "FF8000");
    EXPECT_EQ(HtmlStringToColor("ff0000"), Color::Clear());
}

TEST_F(Lists, WalksSurviveCallbacksThatThrowOrChangeTheList) {
    std::vector list{1, 2, 3};
    std::vector<int> seen;
    // Removing 1 moves 2 into its place, so the walk goes on with 3 and passes over 2. It ends
    // with one logged error instead of an exception, and 2 is left in the list.
    DoAllListItem(list, [&](int item) {
        seen.push_back(item);
        RemoveItem(list, item);
    });
    EXPECT_THAT(seen, ElementsAre(1, 3));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("DoAllListItem() error:")));

    seen.clear();
    // Items added during the walk are visited too. From the list {2}, the callback adds 3, then
    // adds 4 and throws, which is logged and does not stop the walk, then adds 5 and returns
    // false, which does.
    DoAllListItemEnableBreak(list, [&](int item, int index) {
        seen.push_back(item);
        list.push_back(item + 1);
        if (index == 1) throw std::runtime_error("boom");
        return index < 2;
    });
    EXPECT_THAT(seen, ElementsAre(2, 3, 4));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("DoAllListItemEnableBreak() error:boom\n")));

    seen.clear();
    // The list is now 2, 3, 4, 5. The limit of 2 gives 5 and 4, and the next walk stops after its
    // first item, since its callback returns false for 5.
    ReverseDoAllListItem(list, [&](int item) { seen.push_back(item); }, 2);
    ReverseDoAllListItemEnableBreak(list, [&](int item) { return seen.emplace_back(item) != 5; });
    EXPECT_THAT(seen, ElementsAre(5, 4, 5));
}

TEST_F(Lists, DestroyedObjectsCountAsNull) {
    const auto dead = SceneObject::Create("Dead");
    const auto live = SceneObject::Create("Live");
    std::vector list{dead, live};
    std::unordered_map<Ref<SceneObject>, int> map{{dead, 0}, {live, 0}};
    // The list and the map still hold their references to the object; it is its destruction that
    // makes them count as null.
    DestroyNow(dead);

    EXPECT_EQ(GetFirstItemNotNull(list), live);
    RemoveAllNullItem(list);
    EXPECT_THAT(list, ElementsAre(live));
    // This looks at the values, and an int of 0 is not null, so both entries stay until the keys
    // are checked.
    ObjectDictionaryExtension::RemoveAllNullValue(map);
    EXPECT_EQ(map.size(), 2U);
    ObjectDictionaryExtension::RemoveAllNullKey(map);
    EXPECT_THAT(ObjectDictionaryExtension::GetKeyListByValue(map, 0), ElementsAre(live));
}

TEST_F(Lists, AnItemMovesRightAfterAnother) {
    const struct {
        int now, move;
        // An item that is missing is inserted after the anchor, a missing anchor leaves the list
        // alone, and an item moved after itself ends up in front.
        std::vector<int> expected;
    } cases[] = {{3, 1, {2, 3, 1}}, {1, 9, {1, 9, 2, 3}}, {9, 1, {1, 2, 3}}, {2, 2, {2, 1, 3}}};
    for (const auto& [now, move, expected] : cases) {
        std::vector list{1, 2, 3};
        MoveToItemNext(list, now, move);
        EXPECT_EQ(list, expected);
    }
}

TEST_F(Lists, RandomPicksNeverRepeatAndReachEveryItem) {
    // The upper end is excluded, so there are four numbers, and asking for ten gives those four.
    EXPECT_THAT(RandomTool::GetNoRepeatNumList(2, 6, 10), testing::UnorderedElementsAre(2, 3, 4, 5));
    EXPECT_THAT(RandomTool::GetNoRepeatNumList(3, 3, 2), IsEmpty());
    std::set<char> picked;
    // If the picks are even, the chance that 50 of them miss one of the three letters is about one
    // in 200 million.
    for (int i = 0; i < 50; ++i) picked.insert(RandomTool::GetNoRepeatObjList(std::vector{'a', 'b', 'c'}, 1).at(0));
    EXPECT_THAT(picked, ElementsAre('a', 'b', 'c'));
}

}  // namespace
}  // namespace KavriFramework
