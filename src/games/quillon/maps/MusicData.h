#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "games/quillon/view/DataEventListener.h"

namespace QuillonApp {

/// A cell of the board, and a layer of its stack.
struct LyricPosition {
    bool operator==(const LyricPosition&) const = default;

    int x = 0;
    int y = 0;
    int z = 0;
};
BOOST_DESCRIBE_STRUCT(LyricPosition, (), (x, y, z))

/// One character of a song.
struct Lyric {
    int ID = 0;
    bool Hidden = false;  ///< Left blank in the shown line.
    LyricPosition Position;
    std::string Context;
};
BOOST_DESCRIBE_STRUCT(Lyric, (), (ID, Hidden, Position, Context))

struct SentenceData {
    int ID = 0;
    int StartTime = 0;  ///< Milliseconds into the song's audio.
    int EndTime = 0;
    std::vector<Lyric> ALyric;
};
BOOST_DESCRIBE_STRUCT(SentenceData, (), (ID, StartTime, EndTime, ALyric))

/// A song's text, laid out on the board. One that the map store holds has lines, and no empty line.
struct MusicData : IEventListenerData {
    std::string MusicName;
    std::string Singer;
    int TotleTime = 0;
    std::vector<SentenceData> Sentences;
};
BOOST_DESCRIBE_STRUCT(MusicData, (), (ID, MusicName, Singer, TotleTime, Sentences))

/// Bit flags.
enum class LyricGameDataResultTips { Hide = 1, Show = 2, SelectedError = 4, Selected = 8 };

constexpr LyricGameDataResultTips operator|(LyricGameDataResultTips a, LyricGameDataResultTips b) {
    return static_cast<LyricGameDataResultTips>(static_cast<int>(a) | static_cast<int>(b));
}

/// The board tells the question row that a character was touched or let go.
struct LyricGameData : IEventListenerData {
    LyricGameDataResultTips ResultTips{};
    int Index = 0;  ///< In its line, from 1.
    LyricPosition pos;
    std::string context;
};

}  // namespace QuillonApp
