#include "lobby/config/EnumGameCode.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "platform/base/Strings.h"

namespace AssetsLobbyCoreApp {

std::optional<EnumGameCode> ParseGameCode(std::string_view text, LetterCase letterCase) {
    if (const auto number = Kiln::Strings::ParseInt(text)) return static_cast<EnumGameCode>(*number);
    std::optional<EnumGameCode> code;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<EnumGameCode>>([&](auto game) {
        if (letterCase == LetterCase::Exact ? text == game.name : Kiln::Strings::EqualsIgnoringCase(text, game.name)) {
            code = game.value;
        }
    });
    return code;
}

}  // namespace AssetsLobbyCoreApp
