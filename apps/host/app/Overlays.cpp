/*
 * Keeps one timed toast and a stack of prompts whose last element is the front one. Prompts close
 * only through `Answer`, which the decline methods use too, so a closed prompt runs at most one of
 * its callbacks.
 */
#include "host/app/Overlays.h"

#include <algorithm>
#include <iterator>

namespace KilnHost {
namespace {

constexpr double kToastSeconds = 2;

}  // namespace

std::vector<Prompt::Choice> Prompt::Offered(std::optional<std::int64_t> balance) const {
    if (!onlyCovered) return choices;
    std::vector<Choice> offered;
    std::ranges::copy_if(choices, std::back_inserter(offered),
                         [&](const Choice& choice) { return balance && choice.amount <= *balance; });
    return offered;
}

void Overlays::ShowToast(std::string text, std::string above) {
    toast = std::move(text);
    toastAbove = std::move(above);
    toastEnd = now() + kToastSeconds;
}

std::string Overlays::Toast() const {
    return now() < toastEnd ? toast : std::string();
}

void Overlays::Open(Prompt prompt) {
    Decline(prompt.kind);
    prompts.push_back(std::move(prompt));
}

bool Overlays::Answer(bool accept, std::optional<std::int64_t> amount) {
    if (prompts.empty()) return false;
    const Prompt prompt = std::move(prompts.back());
    // Removed before its callback runs, so the callback may itself open or decline prompts.
    prompts.pop_back();
    if (accept && prompt.accepted)
        prompt.accepted(amount.value_or(prompt.choices.empty() ? 0 : prompt.choices[0].amount));
    if (!accept && prompt.declined) prompt.declined();
    return true;
}

void Overlays::Decline(const std::string& kind) {
    const auto open = std::ranges::find(prompts, kind, &Prompt::kind);
    if (open == prompts.end()) return;
    // Moves the match to the front prompt's place and keeps the others' order: declining a in [a,
    // b, c] gives [b, c, a], and `Answer` takes off a.
    std::rotate(open, open + 1, prompts.end());
    Answer(false);
}

void Overlays::DeclineAll() {
    while (Answer(false)) {
    }
}

}  // namespace KilnHost
