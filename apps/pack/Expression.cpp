/*
 * Replaces each ${...} in a text with its value. A name that the lookup knows gives its text
 * unchanged; anything else is calculated by a recursive descent parser. Its levels run from
 * comparison through sum and product to operand, each calling the one that binds tighter, and
 * brackets lead back to the top. All of them eat `rest` from the front, and errors leave as
 * std::invalid_argument.
 */
#include "pack/Expression.h"

#include "pack/Support.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Kiln::Pack {
namespace {

class Calculator {
public:
    Calculator(std::string_view text, const NameLookup& lookup) : rest(text), lookup(lookup) {}

    double Evaluate() {
        const double value = Comparison();
        // Catches input such as "1 2". Trailing spaces are gone by now, as even a failed Take
        // strips them.
        if (!rest.empty()) {
            throw std::invalid_argument(fmt::format("unexpected \"{}\"", rest));
        }
        // Division by zero is not checked where it happens; 1/0 becomes infinite and is refused
        // here.
        if (!std::isfinite(value)) {
            throw std::invalid_argument("the result is not a finite number");
        }
        return value;
    }

private:
    // Strips spaces even when the token does not match, which Operand relies on before it reads a
    // word. The minimum covers text with nothing but spaces, where the search returns npos.
    bool Take(std::string_view token) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (!rest.starts_with(token)) {
            return false;
        }
        rest.remove_prefix(token.size());
        return true;
    }

    double Comparison() {
        const double left = Sum();
        // The longer tokens are tried first, or "<=" would be taken as "<" with a stray "=". A
        // comparison gives 1 or 0 and does not chain: "1 < 2 < 3" leaves "< 3" over and fails.
        if (Take("==")) return left == Sum();
        if (Take("!=")) return left != Sum();
        if (Take("<=")) return left <= Sum();
        if (Take(">=")) return left >= Sum();
        if (Take("<")) return left < Sum();
        if (Take(">")) return left > Sum();
        return left;
    }

    // The loop works from left to right, so 10 - 4 - 3 is 3.
    double Sum() {
        for (double value = Product();;) {
            if (Take("+")) {
                value += Product();
            } else if (Take("-")) {
                value -= Product();
            } else {
                return value;
            }
        }
    }

    double Product() {
        for (double value = Operand();;) {
            if (Take("*")) {
                value *= Operand();
            } else if (Take("/")) {
                value /= Operand();
            } else if (Take("%")) {
                // fmod keeps the sign of the left side: -7 % 3 is -1.
                value = std::fmod(value, Operand());
            } else {
                return value;
            }
        }
    }

    double Operand() {
        if (Take("-")) {
            return -Operand();
        }
        if (Take("(")) {
            return Call("");
        }
        const auto isWord = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; };
        const std::string word(rest.begin(), std::find_if_not(rest.begin(), rest.end(), isWord));
        rest.remove_prefix(word.size());
        // The dot belongs to words, so "0.5" is read in one piece. Only a word that starts with a
        // letter can be a name or a function.
        if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) {
            return ParseNumber(word);
        }
        if (Take("(")) {
            return Call(word);
        }
        // Within a calculation a name's value has to be a number.
        if (const std::string* value = lookup(word)) {
            return ParseNumber(*value);
        }
        throw std::invalid_argument(fmt::format("unknown name \"{}\"", word));
    }

    /// The opening bracket has been taken. Plain brackets are a call of the function without a name.
    double Call(const std::string& function) {
        constexpr double kRadiansPerDegree = std::numbers::pi / 180;
        const double first = Comparison();
        // With one argument min and max return it. For other functions a comma is left in place
        // and fails the bracket check.
        const double second = (function == "min" || function == "max") && Take(",") ? Comparison() : first;
        if (!Take(")")) {
            throw std::invalid_argument("\")\" is missing");
        }
        if (function.empty()) return first;
        if (function == "floor") return std::floor(first);
        if (function == "abs") return std::abs(first);
        if (function == "sqrt") return std::sqrt(first);
        if (function == "sin") return std::sin(first * kRadiansPerDegree);
        if (function == "cos") return std::cos(first * kRadiansPerDegree);
        if (function == "min") return std::min(first, second);
        if (function == "max") return std::max(first, second);
        throw std::invalid_argument(fmt::format("unknown function \"{}\"", function));
    }

    std::string_view rest;
    const NameLookup& lookup;
};

std::string Evaluate(const std::string& expression, const NameLookup& lookup) {
    // The whole expression is looked up first, so a value may be any text, and a known name such
    // as "a-b" is not read as a subtraction.
    if (const std::string* value = lookup(expression)) {
        return *value;
    }
    try {
        constexpr double kPrecision = 10000;
        // Rounds to four decimals, so 1/3 gives 0.3333 and sin(180) gives 0 despite its tiny
        // remainder.
        const double rounded = std::round(Calculator(expression, lookup).Evaluate() * kPrecision) / kPrecision;
        // Turns a negative zero, as from -0.00001, into a plain one, which prints without a minus
        // sign.
        return fmt::format("{}", rounded == 0 ? 0.0 : rounded);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(fmt::format("in ${{{}}}: {}", expression, error.what()));
    }
}

}  // namespace

std::string Interpolate(std::string_view text, const NameLookup& lookup) {
    std::string result;
    // Each search starts after the last replacement, so inserted values are not expanded again.
    // The first "}" ends an expression. In "a${1+1}b", open is 1 and close is 6, which leaves the
    // three characters "1+1".
    for (auto open = text.find("${"); open != std::string_view::npos; open = text.find("${")) {
        const auto close = text.find('}', open);
        if (close == std::string_view::npos) {
            throw std::invalid_argument("\"${\" is not closed");
        }
        result += text.substr(0, open);
        result += Evaluate(std::string(text.substr(open + 2, close - open - 2)), lookup);
        text.remove_prefix(close + 1);
    }
    return result.append(text);
}

}  // namespace Kiln::Pack
