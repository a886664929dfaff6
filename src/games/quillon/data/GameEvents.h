#pragma once

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/view/ScreenEvents.h"

// The bus payloads that announce changes of the player's data. Times are Unix seconds.

namespace QuillonApp {

struct RecoveryPowerTimeChangeEvent : IEventListenerData {
    std::int64_t time = 0;  ///< When power will be full.
};

struct PowerInfiniteChangeEvent : IEventListenerData {
    std::int64_t time = 0;  ///< When unlimited power ends.
};

struct ItemOwnerCountData : IEventListenerData {
    std::int64_t count = 0;
    ItemTypeEnum itemType = ItemTypeEnum::None;
};

}  // namespace QuillonApp
