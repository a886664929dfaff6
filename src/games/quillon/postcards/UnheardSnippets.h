#pragma once

#include <cstdint>
#include <set>

#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// The received cards whose snippet the player has not heard yet, for the launch. A card plays its snippet when it is
/// first opened; one whose snippet did not come (the network failed it, it was refused, or the card closed first)
/// asks for it anew each time it is opened again, as a screen asks anew for a file that failed when the player comes
/// back to it. Main thread only.
class UnheardSnippets final : public MonoSingle<UnheardSnippets> {
public:
    /// `card` is the id of the received copy.
    bool IsOwed(std::int64_t card) const { return cards.contains(card); }
    void Owe(std::int64_t card) { cards.insert(card); }
    void Heard(std::int64_t card) { cards.erase(card); }

private:
    std::set<std::int64_t> cards;
};

}  // namespace QuillonApp
