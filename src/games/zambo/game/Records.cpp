/*
 * Converts the server's raw card codes and pattern names into enums, and records into readable
 * text.
 */
#include "games/zambo/game/Records.h"

#include <fmt/format.h>

namespace Zambo {

std::string User::ToString() const {
    return fmt::format("userId:{} nickname:{} portrait:{} isAdmin:{}", userId, nickname, portrait,
                       isAdmin ? "True" : "False");
}

std::int64_t Cards::Of(PokerResultType type) const {
    switch (type) {
        case PokerResultType::three: return three;
        case PokerResultType::straightFlush: return straightFlush;
        case PokerResultType::straight: return straight;
        case PokerResultType::pair: return pair;
        case PokerResultType::basic: return basic;
    }
    // Reached only by a value outside the enum, which counts as no amount.
    return 0;
}

std::optional<PokerResultType> PokerResult::GetPokerType() const {
    return EnumFromName<PokerResultType>(cardPattern);
}

std::vector<PokerCard> PokerResult::GetPokerCards() const {
    std::vector<PokerCard> split;
    // The hundreds hold the suit and the rest the rank: 314 becomes Club and 14. Nothing is
    // checked, so 507 gives a suit of 5, which no enumerator names.
    for (const int code : cards) split.push_back({static_cast<PokerSuitType>(code / 100), code % 100});
    return split;
}

std::string PokerResult::ToString() const {
    std::string text = "cardPattern:" + cardPattern + "    ";
    for (std::size_t i = 0; i < cards.size(); ++i) text += fmt::format("cards[{}]:{}    ", i, cards[i]);
    return text;
}

}  // namespace Zambo
