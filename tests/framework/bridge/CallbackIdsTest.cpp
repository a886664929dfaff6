/*
 * Checks a search that picks callback ids out of a raw text without needing the text to be valid
 * JSON. Cases builds texts with the ids expected from each, and the one test runs every text
 * twice, as UTF-8 and as UTF-16, and demands the same ids in the same order. A predicate tells the
 * search which ids are awaited.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bridge/BridgeJson.h"
#include "platform/base/Strings.h"

namespace KavriFramework::BridgeJson {
namespace {

using testing::ElementsAreArray;

// Gives a bare member, with neither braces nor a comma, so that cases can join members into
// fragments that no JSON parser would accept.
std::string Member(const std::string& id) {
    return R"("callbackId":")" + id + '"';
}

/// `count` ids that name no request, "false0", "false1" and so on, as members of one object.
std::string FalseIds(int count, std::vector<std::string>& ids) {
    std::string members;
    for (int index = 0; index < count; ++index) {
        // Ids are appended in the order in which they stand in the text, so the list can serve
        // directly as the expected result.
        ids.push_back("false" + std::to_string(index));
        members += Member(ids.back()) + ',';
    }
    return members;
}

// The ids are listed in the order in which the text first names them, each once, because the
// comparison is sensitive to order and to repeats.
struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> ids;
    /// The ids of the requests that wait for replies; every id when none are given.
    std::vector<std::string> awaited{};
};

std::vector<Case> Cases() {
    const std::string filler(300 << 10, 'x');
    std::vector<std::string> many;
    const std::string falseOnes = FalseIds(40, many);
    // The list now holds false0 to false39 and then real, 41 ids. With no awaited ids given, all
    // of them must be found.
    many.emplace_back("real");
    const std::string longest(kLongestCallbackId, 'i');
    // Three bytes each in UTF-8, one unit each in UTF-16.
    std::string wide21;
    for (int index = 0; index < 21; ++index) wide21 += "好";
    // The 21 characters make 63 bytes in UTF-8 and the 22 make 66. The longer id must be refused
    // in UTF-16 too, where it has just 22 units, so the limit counts UTF-8 bytes in both
    // encodings.
    const std::string wide22 = wide21 + "好";
    // Some results are easy to misread. A number as the value is passed over, and so is an id that
    // contains an escape, such as a\"b. A value without its closing quote gives no id. A value
    // that is itself the key's text counts both as an id and as the key of what follows, so the
    // last case gives callbackId and then x.
    return {
        {"in the middle of a long text",
         R"({"errno":7,"error":")" + filler + R"(","callbackId" : "middle","data":{"pad":")" + filler + R"("}})",
         {"middle"}},
        {"after many false ones", "{" + falseOnes + R"("error":")" + filler + "\"," + Member("real") + "}", many},
        {"only the awaited one among many false ones",
         "{" + falseOnes + R"("error":")" + filler + "\"," + Member("real") + "}",
         {"real"},
         {"real", "absent"}},
        {"each awaited one once, in the order of the text",
         Member("b") + Member("false") + Member("a") + Member("b"),
         {"b", "a"},
         {"a", "b"}},
        {"at both ends, with blanks", Member("first") + filler + "\"callbackId\"\t:\r\n \"last\"", {"first", "last"}},
        {"nested, and each once",
         R"({"callbackId":7,"data":{"callbackId":"nested","x":{"callbackId":"nested"}}})",
         {"nested"}},
        {"not inside an escaped text",
         R"({"error":"said \"callbackId\":\"fake\"","callbackId":"a\"b","callbackId":"real"})",
         {"real"}},
        {"of the longest length and no longer",
         Member(longest + "i") + Member(longest) + Member(wide22) + Member(wide21),
         {longest, wide21}},
        {"not cut off at the end", Member("whole") + R"("callbackId":"cut)", {"whole"}},
        {"not a key that ends the text", R"({"callbackId")", {}},
        {"when a value is a key", R"("callbackId":"callbackId":"x")", {"callbackId", "x"}},
    };
}

TEST(CallbackIds, AreFoundInUtf8AndUtf16AlikeWhereverTheyLieAndHoweverManyComeFirst) {
    for (const Case& test : Cases()) {
        // An empty awaited list accepts every id. The predicate receives narrow text even when the
        // searched text is UTF-16.
        const auto isAwaited = [&](std::string_view id) {
            return test.awaited.empty() || std::ranges::find(test.awaited, id) != test.awaited.end();
        };
        EXPECT_THAT(FindCallbackIds(test.text, isAwaited), ElementsAreArray(test.ids)) << test.name;
        EXPECT_THAT(FindCallbackIds(Kiln::Utf::ToUtf16(test.text), isAwaited), ElementsAreArray(test.ids)) << test.name;
    }
}

}  // namespace
}  // namespace KavriFramework::BridgeJson
