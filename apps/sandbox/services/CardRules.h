#pragma once

#include <array>
#include <random>
#include <string_view>

/// The rules of the three-card game.
namespace KilnSandbox::CardRules {

/// Each card is suit (1 to 4) * 100 + rank (2 to 14, the ace).
using Hand = std::array<int, 3>;

struct Pattern {
    std::string_view name;
    int multiplier;  ///< On the stake, which is not returned besides.
};

inline constexpr std::array<Pattern, 5> kPatterns = {
    {{"three", 30}, {"straightFlush", 10}, {"straight", 5}, {"pair", 3}, {"basic", 2}}};

/// Null for an unknown name.
const Pattern* FindPattern(std::string_view name);

/// The one pattern that wins. An ace ends a run or begins one; a flush alone counts for nothing.
const Pattern& PatternOf(const Hand& hand);

/// The top of a freshly shuffled deck.
Hand Draw(std::mt19937_64& random);

}  // namespace KilnSandbox::CardRules
