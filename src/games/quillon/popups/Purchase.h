#pragma once

#include <cstdint>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/data/UserData.h"

namespace QuillonApp {

/// A change of the key items that counts only once the server has accepted it.
struct Purchase {
    /// The player's record as it would be afterwards, with the power that is still in the air. The record itself stays
    /// as it is.
    UserData Preview() const;

    /// Raises the version for good, and uploads the preview's key items behind the loading page. `accepted` then has to
    /// make the change; after a failure the player is told, and the device keeps the key items as they are.
    void Propose(Action accepted) const;

    // What is gained, or with a minus sign spent.
    std::int64_t acorns = 0;
    std::int64_t power = 0;
    ItemTypeEnum item = ItemTypeEnum::None;
    std::int64_t items = 0;
};

}  // namespace QuillonApp
