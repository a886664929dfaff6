#include "sandbox/services/CardRules.h"

#include <algorithm>
#include <vector>

namespace KilnSandbox::CardRules {
namespace {

constexpr int kAce = 14;

}  // namespace

const Pattern* FindPattern(std::string_view name) {
    const auto found = std::ranges::find(kPatterns, name, &Pattern::name);
    return found == kPatterns.end() ? nullptr : &*found;
}

const Pattern& PatternOf(const Hand& hand) {
    std::array ranks = {hand[0] % 100, hand[1] % 100, hand[2] % 100};
    std::ranges::sort(ranks);
    const auto [low, middle, high] = ranks;
    if (low == high) return *FindPattern("three");
    if (low == middle || middle == high) return *FindPattern("pair");

    const bool isRun = high - low == 2 || ranks == std::array{2, 3, kAce};
    if (!isRun) return *FindPattern("basic");
    const bool isFlush = hand[0] / 100 == hand[1] / 100 && hand[1] / 100 == hand[2] / 100;
    return *FindPattern(isFlush ? "straightFlush" : "straight");
}

Hand Draw(std::mt19937_64& random) {
    std::vector<int> deck;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 2; rank <= kAce; ++rank) deck.push_back(suit * 100 + rank);
    std::ranges::shuffle(deck, random);
    return {deck[0], deck[1], deck[2]};
}

}  // namespace KilnSandbox::CardRules
