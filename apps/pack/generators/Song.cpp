/*
 * Reads one song from XML, with its characters, timing, melody and chords, and writes it out as
 * JSON. The lines are read in order into two shared voices, and the length of the melody so far
 * serves as the clock that sets the start and end of each line. When all lines are in, the score
 * is put together, the characters are laid out on the board and the result is checked. ToJson then
 * uses only the stored lines and names.
 */
#include "pack/generators/Song.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "pack/Support.h"
#include "pack/XmlSource.h"

namespace Kiln::Pack {
namespace {

/// The game fades each line in and out over a fifth of a second; these pauses keep its notes clear of that.
constexpr double kPauseBeforeLine = 0.2;
constexpr double kPauseAfterLine = 0.25;
constexpr double kEcho = 0.15;

int Milliseconds(double seconds) {
    // Times are rounded from the running total and not added up from rounded parts, so errors do
    // not grow, and the end of a line equals the start of the next.
    return static_cast<int>(std::lround(seconds * 1000));
}

/// Characters in round brackets are hidden.
std::vector<SongCharacter> ReadCharacters(std::string_view text) {
    std::vector<SongCharacter> characters;
    bool hidden = false;
    for (const char byte : text) {
        // In UTF-8 each byte after the first of a character has the form 10xxxxxx. Such bytes join
        // the character before them, so a Chinese character of three bytes becomes one entry. A
        // space is an entry of its own and needs a note like any other.
        const bool continuesCharacter = (byte & 0xC0) == 0x80;
        if (byte == '(' || byte == ')') {
            hidden = byte == '(';
        } else if (continuesCharacter && !characters.empty()) {
            characters.back().text += byte;
        } else {
            characters.push_back({std::string(1, byte), hidden});
        }
    }
    return characters;
}

/// `from` is a column and a row of the screen, from the top left; `way` has one of L, R, U and D for each step.
void PlaceByHand(SongLine& line, const std::vector<double>& from, std::string_view way) {
    // The way "LU" fits three characters. The check also makes sure that there is a first
    // character to place.
    if (way.size() + 1 != line.characters.size()) throw std::invalid_argument("way needs a letter for each step");
    // Cells count from the opposite corner: column 0 has the highest x and row 0 the highest y.
    // That is why a step to the left or up adds 1 below.
    Cell cell{kBoardSize - 1 - static_cast<int>(from[0]), kBoardSize - 1 - static_cast<int>(from[1])};
    line.characters[0].cell = cell;
    for (std::size_t step = 0; step < way.size(); ++step) {
        cell.x += (way[step] == 'L') - (way[step] == 'R');
        cell.y += (way[step] == 'U') - (way[step] == 'D');
        line.characters[step + 1].cell = cell;
    }
    line.isPlaced = true;
}

/// Appends the line's notes to the melody, and its chord, held under them, to the harmony.
SongLine ReadLine(pugi::xml_node element, double tempo, Voice& melody, Voice& harmony) {
    ExpectElement(element, "Line", "notes chord from way");
    // The start is taken before the pause is added, so the pause belongs to this line. If the
    // first line has 3 seconds of notes, it starts at 0, its notes run from 200 to 3200, and it
    // ends at 3450 milliseconds.
    SongLine line{ReadCharacters(element.child_value()), Milliseconds(melody.length)};
    try {
        const std::size_t earlierNotes = melody.notes.size();
        const double firstNote = melody.length += kPauseBeforeLine;
        melody.Append(RequiredText(element, "notes"), tempo);
        if (melody.notes.size() - earlierNotes != line.characters.size())
            throw std::invalid_argument("a line needs one note for each character");

        // Moves the harmony to the first note, past the pauses, so that the chord starts together
        // with the melody.
        harmony.length = firstNote;
        // The chord is one beat long, and the tempo is chosen so that this beat lasts as long as
        // the notes: 3 seconds of notes give a tempo of 20, where a beat takes 3 seconds.
        harmony.Append(RequiredText(element, "chord") + ":1", 60 / (melody.length - firstNote));
        line.end = Milliseconds(melody.length += kPauseAfterLine);

        if (const auto from = NumbersOf(element, "from", 2); !from.empty())
            PlaceByHand(line, from, RequiredText(element, "way"));
    } catch (const std::invalid_argument& error) {
        throw SourceError(PlaceOf(element), error.what());
    }
    return line;
}

}  // namespace

Song Song::Read(pugi::xml_node element, int mapId) {
    ExpectElement(element, "Song", "beat title singer tempo wave area");
    Song song{mapId, RequiredText(element, "beat"), RequiredText(element, "title"), RequiredText(element, "singer")};
    Voice melody{.wave = RequiredText(element, "wave"), .gain = 0.55};
    Voice harmony{.wave = "pad", .gain = 0.1};
    for (const pugi::xml_node line : element.children())
        song.lines.push_back(ReadLine(line, NumberOf(element, "tempo", 140), melody, harmony));
    // The voices are copied into the score, so this must come after the last line is read.
    song.score = {.voices = {melody, harmony}, .echo = kEcho};

    std::vector<double> area = NumbersOf(element, "area", 2);
    // Without the attribute the list is empty, and both sides become the size of the whole board.
    area.resize(2, kBoardSize);
    try {
        LayOutSong(song.lines, static_cast<int>(area[0]), static_cast<int>(area[1]), mapId);
    } catch (const std::invalid_argument& error) {
        throw SourceError(PlaceOf(element), error.what());
    }
    // This check comes after the layout and compares the lines with the length of the finished
    // score.
    if (const std::string fault = FindSegmentFault(song.lines, Milliseconds(song.score.Length())); !fault.empty())
        throw SourceError(PlaceOf(element), fault);
    return song;
}

// Needs at least one line, because the total time is the end of the last one.
std::string Song::ToJson() const {
    using Json = nlohmann::ordered_json;
    Json sentences = Json::array();
    // Character ids run on through the whole song: if the first line has five characters, the
    // second starts at 6.
    int lastCharacter = 0;
    for (const SongLine& line : lines) {
        Json characters = Json::array();
        for (const auto& [text, hidden, cell] : line.characters) {
            characters.push_back({{"ID", ++lastCharacter},
                                  {"Hidden", hidden},
                                  {"Position", {{"x", cell.x}, {"y", cell.y}, {"z", cell.z}}},
                                  {"Context", text}});
        }
        sentences.push_back(
            {{"ID", sentences.size() + 1}, {"StartTime", line.start}, {"EndTime", line.end}, {"ALyric", characters}});
    }
    return Json{{"ID", mapId},
                {"MusicName", title},
                {"Singer", singer},
                {"TotleTime", lines.back().end},
                {"Sentences", sentences}}
        .dump();
}

}  // namespace Kiln::Pack
