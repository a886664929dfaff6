/*
 * Checks the rules for laying lyrics out as paths of letters on a board: which finished maps are
 * refused and why, how lines are stacked when the area is small, and which clip segments are
 * accepted. The fault finders return a text that is empty when there is nothing to object to, so
 * the tests look for a telling part of it.
 */
#include "pack/generators/SongLayout.h"

#include <gmock/gmock.h>

namespace Kiln::Pack {
namespace {

using testing::HasSubstr;

SongLine Line(std::string_view letters, std::vector<Cell> cells = {}) {
    // Letters without a given cell get a default one, for lines that have yet to be laid out.
    cells.resize(letters.size());
    SongLine line;
    for (std::size_t index = 0; index < letters.size(); ++index)
        line.characters.push_back({std::string(1, letters[index]), false, cells[index]});
    return line;
}

TEST(SongLayout, EachKindOfUnplayableMapIsNamed) {
    // Lines are numbered from 1 in the messages. In the fifth case the b of "bc" also touches the
    // first a, so "ab" can be traced in two ways; "aba" can be traced from either end.
    const std::pair<std::vector<SongLine>, const char*> cases[] = {
        {{Line("ab", {{7, 0}, {8, 0}})}, "leaves the board"},
        {{Line("ab", {{0, 0}, {1, 1}})}, "not adjacent"},
        {{Line("abc", {{0, 0}, {1, 0}, {0, 0}})}, "a cell twice"},
        {{Line("ab", {{0, 0}, {1, 0}}), Line("cd", {{1, 0, 1}, {2, 0}})}, "line 1 lies under"},
        {{Line("ab", {{0, 0}, {1, 0}}), Line("bc", {{0, 1}, {0, 2}})}, "line 1 is spelt by a second path"},
        {{Line("aba", {{0, 0}, {1, 0}, {2, 0}})}, "second path"},
    };
    for (const auto& [lines, fault] : cases) EXPECT_THAT(FindMapFault(lines), HasSubstr(fault));

    // A second "b" that is covered when the first line is due misleads no one.
    EXPECT_EQ(
        FindMapFault({Line("ab", {{0, 0}, {1, 0}}), Line("xy", {{0, 1, 1}, {0, 2, 1}}), Line("bc", {{0, 1}, {0, 2}})}),
        "");
}

TEST(SongLayout, ASmallAreaStacksEarlierLinesHigher) {
    std::vector lines{Line("abcd"), Line("efgh"), Line("ijkl")};
    // Four letters fill a 2 x 2 area, so each line needs a layer of its own: z is 2, 1 and 0, with
    // the line due first on top.
    LayOutSong(lines, 2, 2, 1);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (const SongCharacter& character : lines[line].characters) EXPECT_EQ(character.cell.z, 2 - line);
    }
    EXPECT_THAT(FindFirstLevelFault(lines), HasSubstr("stacked"));

    // Four letters cannot fit into 1 x 3 cells, and a line is not split over layers.
    std::vector tooLong{Line("abcd")};
    EXPECT_THROW(LayOutSong(tooLong, 1, 3, 1), std::invalid_argument);
}

TEST(SongLayout, SegmentsMustHaveASensibleLengthInsideTheClip) {
    // 400 is just long enough, 399 too short and 10,001 too long; the last has a fair length of
    // 1,001 but ends past the clip's 20,000.
    for (const auto [start, end, isSound] : {std::array{0, 400, 1}, {0, 399, 0}, {0, 10'001, 0}, {19'000, 20'001, 0}})
        EXPECT_EQ(FindSegmentFault({{.characters = {}, .start = start, .end = end}}, 20'000).empty(), isSound) << end;
}

}  // namespace
}  // namespace Kiln::Pack
