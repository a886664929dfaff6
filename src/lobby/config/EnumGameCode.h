#pragma once

#include <optional>
#include <string_view>

#include <boost/describe/enum.hpp>

namespace AssetsLobbyCoreApp {

/// The names travel on the wire and name each game's folder.
enum class EnumGameCode {
    None = 0,
    AssetsLobbyCore = 1,  ///< The lobby itself.
    TarvoMatch = 10000,   ///< The room game.
    Vorpen = 10001,
    Quillon = 10002,  ///< The lyric puzzle game.
    Orvik = 10003,    ///< The model viewer.
    Zambo = 10004,    ///< The card-betting game.
};
BOOST_DESCRIBE_ENUM(EnumGameCode, None, AssetsLobbyCore, TarvoMatch, Vorpen, Quillon, Orvik, Zambo)

enum class LetterCase { Exact, Any };

/// From a name, or from any number.
std::optional<EnumGameCode> ParseGameCode(std::string_view text, LetterCase letterCase = LetterCase::Exact);

}  // namespace AssetsLobbyCoreApp
