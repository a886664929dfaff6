#pragma once

#include "games/quillon/data/GameEvents.h"
#include "games/quillon/data/UserData.h"

/// The rules of the economy.
namespace QuillonApp::GameDataEx {

/// Changes one currency, which stays at 0 or above. A change of gold uploads; saving the others is up to the caller.
/// Spending power pushes the time of full power back; a gain pulls it forward only with `isRefreshTime`.
/// `needRefresh` sends `RefreshEconomyEvent`.
void AlterCurrency(BaseData& baseData, EconomyType currencyType, std::int64_t variation, bool needRefresh = true,
                   bool isRefreshTime = true);

/// Credits the power regained since the last call, and gives the seconds until it is full.
std::int64_t GetPowerRecoverRemaining(BaseData& baseData);

/// Seconds; positive while unlimited power lasts.
std::int64_t GetPowerInfiniteRemaining(const BaseData& baseData);

std::int64_t GetItemsCountByType(const GameData& gameData, ItemTypeEnum type);

/// Both send `ItemOwnerCountData`. Taking an item that was never owned does nothing.
void AddItem(GameData& gameData, ItemTypeEnum item, std::int64_t count);
void SubItem(GameData& gameData, ItemTypeEnum item);

}  // namespace QuillonApp::GameDataEx
