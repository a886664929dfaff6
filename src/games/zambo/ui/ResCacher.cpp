/*
 * Turns suits, ranks and patterns into indices of the sprite lists, with null for whatever falls
 * outside them.
 */
#include "games/zambo/ui/ResCacher.h"

namespace Zambo {
namespace {

constexpr int kLowestRank = 2;
constexpr int kRankCount = 13;

Ref<Sprite> At(const std::vector<Ref<Sprite>>& sprites, int index) {
    return index >= 0 && index < std::ssize(sprites) ? sprites[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

Ref<Sprite> ResCacher::SuitSprite(PokerSuitType suit) const {
    return At(PokerSuitSprites, static_cast<int>(suit) - 1);
}

Ref<Sprite> ResCacher::RankSprite(PokerSuitType suit, int rank) const {
    const int index = rank - kLowestRank;
    // Without the limit a black rank of 15 would have index 13 and take the first red sprite.
    if (!SuitSprite(suit) || index < 0 || index >= kRankCount) return nullptr;
    const bool isRed = suit == PokerSuitType::Heart || suit == PokerSuitType::Diamond;
    // A 5 has index 3: black takes sprite 3, red takes 13 + 3 = 16.
    return At(PokerNumberSprites, isRed ? kRankCount + index : index);
}

Ref<Sprite> ResCacher::PatternSprite(std::optional<PokerResultType> pattern) const {
    return pattern ? At(PokerTypeSprites, static_cast<int>(*pattern)) : nullptr;
}

}  // namespace Zambo
