#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Puts the characters of a song on the board of the lyric puzzle. The game trusts its maps, so they are checked here.

namespace Kiln::Pack {

inline constexpr int kBoardSize = 8;

/// As the game counts: x from the right, y from the bottom, and z from the lowest character of a stack.
struct Cell {
    bool SamePlace(Cell other) const { return x == other.x && y == other.y; }

    int x = 0;
    int y = 0;
    int z = 0;
};

struct SongCharacter {
    std::string text;
    bool hidden = false;
    Cell cell{};
};

struct SongLine {
    std::vector<SongCharacter> characters;
    /// Milliseconds into the audio.
    int start = 0;
    int end = 0;
    /// Its cells are given, and only their heights are left to the layout.
    bool isPlaced = false;
};

/// Winds each line through the middle `width` by `height` cells, filling them before stacking. Equal arguments give
/// equal maps. Throws std::invalid_argument when no sound map is found.
void LayOutSong(std::vector<SongLine>& lines, int width, int height, std::uint32_t seed);

/// What makes the map unplayable, or nothing.
std::string FindMapFault(const std::vector<SongLine>& lines);
std::string FindSegmentFault(const std::vector<SongLine>& lines, int clipMs);
/// The newbie guide needs three lines, and walks through the first two, which nothing may lie under.
std::string FindFirstLevelFault(const std::vector<SongLine>& lines);

}  // namespace Kiln::Pack
