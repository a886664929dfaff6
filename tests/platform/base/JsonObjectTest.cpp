/*
 * Parses, prints and edits JSON objects to pin down that members keep the place where their key
 * first appeared and can still be found by name. A scrambled key list becomes object text, and the
 * parsed object is walked back into a list for comparison. That list is the reference, so a test
 * that edits the object must edit the list too.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/base/JsonRecord.h"

namespace Kiln {
namespace {

using namespace testing;

BOOST_DEFINE_ENUM_CLASS(Fruit, Apple, Pear)

/// `count` keys in an order unlike the one of their names, each with its number as its value.
std::vector<std::string> ScrambledKeys(int count) {
    std::vector<std::string> keys;
    // 7919 is prime, so unless count is a multiple of it no key repeats. A count of 3 gives k0,
    // k2, k1.
    for (int key = 0; key < count; ++key) keys.push_back(fmt::format("k{}", (key * 7919) % count));
    return keys;
}

std::string ObjectText(const std::vector<std::string>& keys) {
    std::string text = "{";
    for (const std::string& key : keys) text += fmt::format("{}\"{}\":\"{}\"", text.size() > 1 ? "," : "", key, key);
    return text + "}";
}

std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    JsonRead::ForEachMember(object, [&](const std::string& key, const Json&) { keys.push_back(key); });
    return keys;
}

void ExpectEachKeyFound(const Json& object, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const auto found = object.find(key);
        ASSERT_NE(found, object.end()) << key;
        EXPECT_EQ(found->get<std::string>(), key);
    }
}

TEST(JsonObject, AParsedObjectKeepsTheOrderOfItsTextAndFindsEachKey) {
    for (const int count : {3, 8, 9, 5000}) {
        const std::vector<std::string> keys = ScrambledKeys(count);
        const std::string text = ObjectText(keys);
        const Json object = ParseJson(text);
        EXPECT_EQ(KeysOf(object), keys) << count;
        EXPECT_EQ(DumpJson(object), text) << count;
        ExpectEachKeyFound(object, keys);
        EXPECT_EQ(JsonRead::Member(object, "k"), nullptr);
        // Member ignores case: K1 leads to the very member that k1 does.
        EXPECT_EQ(JsonRead::Member(object, "K1"), JsonRead::Member(object, "k1"));
    }
}

TEST(JsonObject, ARepeatedKeyKeepsItsFirstPlaceAndItsLastValue) {
    for (const int count : {3, 5000}) {
        std::vector<std::string> keys = ScrambledKeys(count);
        std::string text = ObjectText(keys);
        // Goes in before the closing brace. With a count of 3 the text names k0, k2, k1, k1, k2,
        // and the object must still list k0, k2, k1.
        text.insert(text.size() - 1, R"(,"k1":"again","k2":{"inner":1})");
        const Json object = ParseJson(text);
        EXPECT_EQ(KeysOf(object), keys) << count;
        EXPECT_EQ(JsonRead::Member(object, "k1")->get<std::string>(), "again");
        EXPECT_EQ(DumpJson(*JsonRead::Member(object, "k2")), R"({"inner":1})");
    }
}

TEST(JsonObject, MembersStayFoundAfterErasingAddingAndCopying) {
    std::vector<std::string> keys = ScrambledKeys(100);
    Json object = ParseJson(ObjectText(keys));
    const auto erase = [&](std::ptrdiff_t at, std::ptrdiff_t count) {
        const auto first = std::next(object.begin(), at);
        object.erase(first, std::next(first, count));
        keys.erase(keys.begin() + at, keys.begin() + at + count);
    };
    erase(10, 1);
    EXPECT_EQ(object.erase(keys[40]), 1U);
    keys.erase(keys.begin() + 40);
    EXPECT_EQ(object.erase("k-absent"), 0U);
    // Two of the 100 members are gone by now, so this leaves the last 8.
    erase(0, 90);
    // k0 was the first key and went with the range above, so adding it again must put it at the
    // end.
    for (const char* added : {"new1", "new2", "k0"}) {
        object[added] = added;
        keys.emplace_back(added);
    }
    const Json copy = object;
    for (const Json* held : {static_cast<const Json*>(&object), &copy}) {
        EXPECT_EQ(KeysOf(*held), keys);
        ExpectEachKeyFound(*held, keys);
    }
    EXPECT_FALSE(object.contains("k50"));
    EXPECT_EQ(copy, object);
}

TEST(JsonObject, TextsThatNameOneKeyOfAMapLeaveItInItsFirstPlaceWithTheLastValue) {
    // A key may also give the enumerator's number: 0 is Apple and 1 is Pear. Pear therefore takes
    // 1, then 4, and Apple takes 2, then 3.
    const auto counts = FromJsonText<OrderedMap<Fruit, int>>(R"({"Pear":1,"0":2,"Apple":3,"1":4})");
    EXPECT_EQ(ToJsonText(counts), R"({"Pear":4,"Apple":3})");
}

}  // namespace
}  // namespace Kiln
