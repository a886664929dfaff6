#pragma once

#include <pugixml.hpp>

#include "pack/Synthesiser.h"
#include "pack/generators/SongLayout.h"

namespace Kiln::Pack {

/// A <Song> of the lyric puzzle, laid out, timed and checked.
struct Song {
    /// Throws a SourceError.
    static Song Read(pugi::xml_node element, int mapId);

    /// The song text that the game downloads.
    std::string ToJson() const;

    int mapId = 0;
    std::string beat;  ///< Names its audio file.
    std::string title;
    std::string singer;
    std::vector<SongLine> lines{};
    Score score{};
};

}  // namespace Kiln::Pack
