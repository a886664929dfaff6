/*
 * Drives IndexedMap and a plain vector through the same changes and compares them after every one.
 * Twin holds both, together with the keys that must not be found. The erase patterns are run as a
 * parameterised test at several sizes, each followed by fresh inserts to show that the map is
 * still usable. The last test covers copying, self-assignment and moving, with gaps left by
 * earlier erasures.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/base/IndexedMap.h"

namespace Kiln {
namespace {

using namespace testing;

using Map = IndexedMap<std::string, int>;
using Model = std::vector<std::pair<std::string, int>>;

std::string KeyOf(int number) {
    return fmt::format("k{}", number);
}

/// A map beside a plain vector of what it should hold, the two compared after every change: the order both ways,
/// every member found with its value, and every erased key gone.
struct Twin {
    // Members go in one at a time, so growth is checked at each size on the way.
    explicit Twin(int size) {
        for (int number = 0; number < size; ++number) Insert(KeyOf(number), number);
    }

    void Insert(const std::string& key, int value) {
        const bool isNew = Find(key) == model.end();
        // Inserting a key that is there must change nothing and say so; the model keeps its old
        // value too.
        EXPECT_EQ(map.emplace(key, value).second, isNew) << key;
        if (isNew) model.emplace_back(key, value);
        // A key that comes back would otherwise fail the check for erased keys.
        std::erase(gone, key);
        Check();
    }

    void EraseKey(const std::string& key) {
        const bool isThere = Find(key) != model.end();
        EXPECT_EQ(map.erase(key), isThere ? 1U : 0U) << key;
        if (isThere) model.erase(Find(key));
        gone.push_back(key);
        Check();
    }

    /// Erases `count` members from the one at `at` on, and checks that the iterator given names the one after them.
    void EraseAt(std::size_t at, std::size_t count = 1) {
        const auto from = std::next(map.begin(), static_cast<std::ptrdiff_t>(at));
        const Map::iterator after = map.erase(from, std::next(from, static_cast<std::ptrdiff_t>(count)));
        const auto erased = model.begin() + static_cast<std::ptrdiff_t>(at);
        // The keys are noted before the model drops them.
        for (auto member = erased; member != erased + static_cast<std::ptrdiff_t>(count); ++member) {
            gone.push_back(member->first);
        }
        model.erase(erased, erased + static_cast<std::ptrdiff_t>(count));
        // Counting from the start also covers an erasure at the end, where the iterator must equal
        // end() and may not be read.
        EXPECT_EQ(std::distance(map.begin(), after), static_cast<std::ptrdiff_t>(at));
        if (at < model.size()) EXPECT_EQ(after->first, model[at].first);
        Check();
    }

    std::size_t Size() const { return model.size(); }
    const std::string& KeyAt(std::size_t at) const { return model.at(at).first; }

    void Check() const {
        // On a mismatch this leaves Check, not the test that called it.
        ASSERT_EQ(map.size(), model.size());
        EXPECT_EQ(map.empty(), model.empty());
        EXPECT_EQ(Model(map.begin(), map.end()), model);
        // Walks the map with the iterator's decrement, which must step over gaps just as the
        // increment does.
        EXPECT_EQ(Model(std::make_reverse_iterator(map.end()), std::make_reverse_iterator(map.begin())),
                  Model(model.rbegin(), model.rend()));
        for (const auto& [key, value] : model) {
            // Iterating does not use the lookup, so each key is also looked up by itself.
            const auto found = map.find(key);
            ASSERT_NE(found, map.end()) << key;
            EXPECT_EQ(found->second, value) << key;
        }
        for (const std::string& key : gone) EXPECT_FALSE(map.contains(key)) << key;
    }

    Model::iterator Find(const std::string& key) { return std::ranges::find(model, key, &Model::value_type::first); }

    Map map;
    Model model;
    std::vector<std::string> gone;
};

struct ErasePattern {
    const char* name;
    void (*erase)(Twin& twin);

    // GoogleTest finds this by its name and prints the pattern's name instead of raw bytes.
    friend void PrintTo(const ErasePattern& pattern, std::ostream* out) { *out << pattern.name; }
};

const ErasePattern kErasePatterns[] = {
    {"FromTheBackByKey",
     [](Twin& twin) {
         while (twin.Size() > 0) twin.EraseKey(twin.KeyAt(twin.Size() - 1));
     }},
    {"FromTheFront",
     [](Twin& twin) {
         while (twin.Size() > 0) twin.EraseAt(0);
     }},
    {"InTheMiddle",
     [](Twin& twin) {
         while (twin.Size() > 0) twin.EraseAt(twin.Size() / 2);
     }},
    {"EverySecondByKey",
     [](Twin& twin) {
         for (int number = 0; number < static_cast<int>(twin.Size()); number += 2) twin.EraseKey(KeyOf(number));
         // A key that was never there: erase returns 0 and the members stay as they are.
         twin.EraseKey("absent");
     }},
    {"TheSecondAgainAndAgain",
     [](Twin& twin) {
         // Every step from the first member crosses the run of gaps that grows behind it.
         while (twin.Size() > 1) twin.EraseAt(1);
         twin.EraseAt(0);
     }},
    {"AllAtOnce", [](Twin& twin) { twin.EraseAt(0, twin.Size()); }},
    {"ARangeThenTheRest",
     [](Twin& twin) {
         // From 40 members this takes 20, starting at the eleventh, and leaves a gap with members
         // on both sides.
         twin.EraseAt(twin.Size() / 4, twin.Size() / 2);
         // Nothing follows the last member, so the iterator returned must be the end.
         twin.EraseAt(twin.Size() - 1);
         twin.EraseAt(0, twin.Size());
     }},
    {"ThenInsertAgain",
     [](Twin& twin) {
         // Erased keys come back last; a key that is there keeps its place and its value.
         const std::size_t size = twin.Size();
         for (std::size_t number = 0; number < size; number += 3) twin.EraseKey(KeyOf(static_cast<int>(number)));
         // Every multiple of 6 is also one of 3, so each of these keys was erased just before and
         // returns at the back with the value -1.
         for (std::size_t number = 0; number < size; number += 6) twin.Insert(KeyOf(static_cast<int>(number)), -1);
         // This key was not erased, so -2 is not stored.
         twin.Insert(KeyOf(1), -2);
         while (twin.Size() > size / 2) twin.EraseAt(0);
         // New keys arrive after the front has been emptied, and must still line up behind the
         // rest.
         for (int number = 0; number < 20; ++number) twin.Insert(fmt::format("new{}", number), number);
     }},
};

class IndexedMapErase : public TestWithParam<ErasePattern> {};

// Sizes below the index, across it, and large enough that gaps are closed many times over.
TEST_P(IndexedMapErase, KeepsTheOrderAndFindsEveryMemberAsAPlainListWould) {
    for (const int size : {6, 40, 600}) {
        SCOPED_TRACE(size);
        Twin twin(size);
        GetParam().erase(twin);
        // Whatever the pattern left, even nothing, the map must take new members in order.
        for (int number = 0; number < 12; ++number) twin.Insert(fmt::format("after{}", number), number);
    }
}

// The pattern's name becomes part of the test's name, so it may hold only letters, digits and
// underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(IndexedMap, IndexedMapErase, ValuesIn(kErasePatterns),
                         [](const TestParamInfo<ErasePattern>& info) { return std::string(info.param.name); });

TEST(IndexedMap, AnAssignedCopyHoldsTheMembersAndGoesItsOwnWay) {
    for (const int size : {5, 300}) {
        SCOPED_TRACE(size);
        Twin source(size);
        // Leaves gaps throughout the source, so that the copy is taken from a map that is not
        // compact.
        for (int number = 1; number < size; number += 3) source.EraseKey(KeyOf(number));
        // Has two members of its own, which the assignment must replace: k1 is among the source's
        // erased keys and may not survive.
        Twin copy(2);
        copy.map = source.map;
        copy.model = source.model;
        copy.gone = source.gone;
        copy.Check();

        const Map& same = copy.map;
        // Assigning a map to itself must keep its members.
        copy.map = same;
        copy.Check();
        copy.EraseAt(0, copy.Size() / 2);
        copy.Insert("copy only", 1);
        // Erasing from and adding to the copy must not show in the source.
        source.Check();

        Map taken;
        taken = std::move(copy.map);
        copy.map = std::move(taken);
        copy.Check();
        // A map that was moved from is empty, and the next lines show that it takes members again.
        EXPECT_TRUE(taken.empty());
        taken.emplace("again", 1);
        EXPECT_EQ(taken.at("again"), 1);
    }
}

}  // namespace
}  // namespace Kiln
