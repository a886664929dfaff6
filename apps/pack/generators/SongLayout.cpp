/*
 * Lays the lines of a song out as winding paths on a board whose cells can hold several
 * characters, and checks finished maps. LayOutSong places the lines in order, each by the cheapest
 * of many random walks, then derives the heights, and starts over when FindMapFault objects.
 * Everything rests on one rule: a line lies above all later ones, so StackAt from a given line
 * onwards shows a cell as it stands once the earlier lines are gone. FindSegmentFault and
 * FindFirstLevelFault are separate checks that LayOutSong does not run.
 */
#include "pack/generators/SongLayout.h"

#include <algorithm>
#include <climits>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

namespace Kiln::Pack {
namespace {

using Path = std::vector<Cell>;
using Lines = std::vector<SongLine>;

constexpr std::size_t kLongestLine = 8;
constexpr int kShortestSegmentMs = 400;
constexpr int kLongestSegmentMs = 10'000;
constexpr int kLayoutsTried = 50;
constexpr int kWalksTried = 300;
// Since x counts from the right and y from the bottom, the first two steps go right and down. The
// order decides which option a random number picks, so another order gives other maps for the same
// seed.
constexpr Cell kSteps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

struct Field {
    bool Contains(Cell cell) const {
        return cell.x >= corner.x && cell.x < corner.x + width && cell.y >= corner.y && cell.y < corner.y + height;
    }

    Cell corner;
    int width;
    int height;
};

bool Visits(const Path& path, Cell cell) {
    return std::ranges::any_of(path, [&](Cell step) { return step.SamePlace(cell); });
}

/// The characters of `lines[from]` up to `lines[to]` that lie on a cell, earliest first.
std::vector<const SongCharacter*> StackAt(const Lines& lines, std::size_t from, std::size_t to, Cell cell) {
    std::vector<const SongCharacter*> stack;
    for (std::size_t index = from; index < to; ++index) {
        for (const SongCharacter& character : lines[index].characters) {
            if (character.cell.SamePlace(cell)) stack.push_back(&character);
        }
    }
    return stack;
}

/// Shorter than `length` when it has run into a dead end.
Path RandomWalk(const Field& field, std::size_t length, std::mt19937& random) {
    // A plain remainder of the generator's output, which the standard fixes, whereas
    // std::uniform_int_distribution may give other numbers in another library. `limit` must not be
    // zero.
    const auto below = [&](std::size_t limit) { return static_cast<int>(random() % limit); };
    Path path{{field.corner.x + below(field.width), field.corner.y + below(field.height)}};
    while (path.size() < length) {
        Path options;
        for (const Cell step : kSteps) {
            const Cell next{path.back().x + step.x, path.back().y + step.y};
            if (field.Contains(next) && !Visits(path, next)) options.push_back(next);
        }
        if (options.empty()) break;
        path.push_back(options[below(options.size())]);
    }
    return path;
}

/// Stacking costs most, and a step against the direction of reading a little.
int CostOf(const Path& path, const Lines& lines, std::size_t line) {
    int cost = 0;
    for (std::size_t index = 0; index < path.size(); ++index) {
        const auto above = static_cast<int>(StackAt(lines, 0, line, path[index]).size());
        // Squared, so that stacks spread out: two cells under one character each cost 4 + 4 = 8,
        // but one cell under two characters costs 4 * 2 * 2 = 16.
        cost += 4 * above * above;
        cost += index > 0 && (path[index].x > path[index - 1].x || path[index].y > path[index - 1].y);
    }
    return cost;
}

void PlaceLine(Lines& lines, std::size_t line, const Field& field, std::mt19937& random) {
    std::vector<SongCharacter>& characters = lines[line].characters;
    int lowestCost = INT_MAX;
    for (int walk = 0; walk < kWalksTried; ++walk) {
        const Path path = RandomWalk(field, characters.size(), random);
        // A walk cut short costs INT_MAX, which is never below lowestCost. When all walks fail,
        // the cells therefore stay as they were, and FindMapFault judges them.
        const int cost = path.size() == characters.size() ? CostOf(path, lines, line) : INT_MAX;
        if (cost >= lowestCost) continue;
        lowestCost = cost;
        for (std::size_t index = 0; index < path.size(); ++index) characters[index].cell = path[index];
    }
}

/// Counts the ways in which `path` goes on to spell the line, on the board as it is when that line is due.
int CountSpellings(const Lines& lines, std::size_t line, Path path, Cell next) {
    const std::vector<SongCharacter>& wanted = lines[line].characters;
    const auto stack = StackAt(lines, line, lines.size(), next);
    if (stack.empty() || stack.front()->text != wanted[path.size()].text || Visits(path, next)) return 0;
    path.push_back(next);
    if (path.size() == wanted.size()) return 1;

    int count = 0;
    // Each branch gets its own copy of the path, so a cell used by one does not bar it for the
    // next.
    for (const Cell step : kSteps) count += CountSpellings(lines, line, path, {next.x + step.x, next.y + step.y});
    return count;
}

const char* FindLineFault(const Lines& lines, std::size_t line) {
    const std::vector<SongCharacter>& characters = lines[line].characters;
    if (characters.size() < 2 || characters.size() > kLongestLine) return "is too short or too long";

    Path path;
    for (const auto& [text, hidden, cell] : characters) {
        if (!Field{{}, kBoardSize, kBoardSize}.Contains(cell)) return "leaves the board";
        if (Visits(path, cell)) return "uses a cell twice";
        if (!path.empty() && std::abs(cell.x - path.back().x) + std::abs(cell.y - path.back().y) != 1)
            return "has a step to a cell that is not adjacent";
        for (const SongCharacter* later : StackAt(lines, line + 1, lines.size(), cell)) {
            if (later->cell.z >= cell.z) return "lies under a later line";
        }
        path.push_back(cell);
    }

    // The line's own path has passed the checks above and counts once, so any other sum means a
    // second way to spell it. With the texts a, b, a in a row, the starts at both ends spell the
    // line, which gives 2.
    int spellings = 0;
    for (int cell = 0; cell < kBoardSize * kBoardSize; ++cell)
        spellings += CountSpellings(lines, line, {}, {cell % kBoardSize, cell / kBoardSize});
    return spellings == 1 ? nullptr : "is spelt by a second path";
}

}  // namespace

void LayOutSong(Lines& lines, int width, int height, std::uint32_t seed) {
    if (width < 1 || height < 1) throw std::invalid_argument("the area is empty");
    // Centred, with an odd cell left over on the far side: a width of 5 starts at (8 - 5) / 2 = 1
    // and covers x from 1 to 5.
    const Field field{{(kBoardSize - width) / 2, (kBoardSize - height) / 2}, width, height};
    // Seeded once, outside the loop: a new generator for each layout would repeat the one that
    // just failed.
    std::mt19937 random(seed);
    for (int layout = 0; layout < kLayoutsTried; ++layout) {
        for (std::size_t line = 0; line < lines.size(); ++line) {
            if (!lines[line].isPlaced) PlaceLine(lines, line, field, random);
        }
        for (std::size_t line = 0; line < lines.size(); ++line) {
            for (SongCharacter& character : lines[line].characters)
                character.cell.z = static_cast<int>(StackAt(lines, line + 1, lines.size(), character.cell).size());
        }
        if (FindMapFault(lines).empty()) return;
    }
    throw std::invalid_argument(FindMapFault(lines));
}

std::string FindMapFault(const Lines& lines) {
    if (lines.empty()) return "the song has no lines";
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (const char* fault = FindLineFault(lines, line)) return fmt::format("line {} {}", line + 1, fault);
    }
    return {};
}

std::string FindSegmentFault(const Lines& lines, int clipMs) {
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // An end before the start gives a negative length, which is refused as too short. Both
        // limits are themselves allowed.
        const int length = lines[line].end - lines[line].start;
        if (length < kShortestSegmentMs || length > kLongestSegmentMs)
            return fmt::format("line {} lasts {} ms", line + 1, length);
        if (lines[line].start < 0 || lines[line].end > clipMs)
            return fmt::format("line {} lies outside the audio", line + 1);
    }
    return {};
}

std::string FindFirstLevelFault(const Lines& lines) {
    if (lines.size() < 3) return "the first level needs three lines";
    for (std::size_t line = 0; line < 2; ++line) {
        for (const SongCharacter& character : lines[line].characters) {
            // The stack includes the character itself, so only a size above one means that the
            // cell is shared.
            if (StackAt(lines, 0, lines.size(), character.cell).size() > 1)
                return fmt::format("line {} of the first level is stacked", line + 1);
        }
    }
    return {};
}

}  // namespace Kiln::Pack
