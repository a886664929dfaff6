#pragma once

#include <cstdint>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/data/UserData.h"
#include "games/quillon/server/RequestStruct.h"
#include "platform/base/Delegate.h"

namespace QuillonApp {

/// A change of the key items that counts only once the server has accepted it.
struct Purchase {
    /// The player's record as it would be afterwards, with the power that is still in the air. The record itself stays
    /// as it is.
    UserData Preview() const;

    /// Raises the version for good, and uploads the preview's key items behind the loading page, once a sale in doubt
    /// has been settled. `accepted` then has to make the change; after a failure the player is told, and the device
    /// keeps the key items as they are, a version ahead of what the server may have stored before the answer was lost.
    void Propose(Action accepted) const;

    // What is gained, or with a minus sign spent.
    std::int64_t acorns = 0;
    std::int64_t power = 0;
    ItemTypeEnum item = ItemTypeEnum::None;
    std::int64_t items = 0;
};

/// Acorns bought with the host's gold. The server takes the gold and stores the key items with the acorns in one step,
/// so an answer that is lost or unreadable leaves the device unsure whether the sale was made: the sale is in doubt
/// (`GameDataHander::DoubtSale`) from its request until its answer or the server's key items have been read. After a
/// lost answer they are read for a while behind the loading page; when they stay out of reach the player is let go,
/// and whatever reads them next settles the sale.
struct Sale {
    /// Behind the loading page. `credited` is called with the gold left when the answer has credited the acorns. While
    /// another sale is in doubt, that is settled first, and this one is offered only when it was not made.
    void Propose(Delegate<void(std::int64_t gold)> credited) const;

    RequestStruct::HttpProductListData offer;
};

}  // namespace QuillonApp
