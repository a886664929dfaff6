/*
 * Changes currencies and items in the player's record and tells listeners about it. Power is not
 * counted up by a timer: the record holds the time at which it will be full, spending moves that
 * time, and GetPowerRecoverRemaining works the present power out from it. Both must therefore
 * change together, or the next reading overwrites the power with what the clock says.
 */
#include "games/quillon/data/GameDataEx.h"

#include <algorithm>

#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/view/DateTimeUtils.h"

namespace QuillonApp::GameDataEx {
namespace {

std::int64_t RecoverUnit() {
    return GlobalConfig::Ins()->PowerRecoverUnit;
}

void Refresh(EconomyType type) {
    DataEventListener::Hander()->Sender(RefreshEconomyEvent{.economyType = type});
}

/// The time of full power is set once and last, since its listeners may ask for the recovery at once.
void AlterPower(BaseData& base, std::int64_t variation, bool isRefreshTime) {
    const std::int64_t old = base.PowerN;
    base.PowerN = std::clamp<std::int64_t>(old + variation, 0, kMostPower);
    // At full power the clock is set to now, so nothing is left to recover.
    if (base.PowerN >= kFullPower) return base.SetRecoveryPowerTime(Extension::Timestamp());

    // From full power the count starts now, because the stored time may be long past; otherwise it
    // continues from the stored time.
    std::int64_t fullTime = old >= kFullPower ? Extension::Timestamp() : base.GetRecoveryPowerTime();
    // Power above full earns no waiting time. With a full power of 30, going from 32 to 28 adds 2
    // units, not 4. A gain makes the difference negative and so brings the time nearer.
    if (isRefreshTime || base.PowerN < old) fullTime += (std::min(kFullPower, old) - base.PowerN) * RecoverUnit();
    base.SetRecoveryPowerTime(fullTime);
}

/// Brings power in line with the recovery clock, which stays as it is: a loss here is no spending.
void SetRecoveredPower(BaseData& base, std::int64_t power) {
    // Leaves early when nothing changed, so repeated readings send no event.
    if (std::exchange(base.PowerN, power) == power) return;
    if (power >= kFullPower) base.SetRecoveryPowerTime(Extension::Timestamp());
    Refresh(EconomyType::Power);
}

template <class Items>
auto* EntryOf(Items& items, ItemTypeEnum type) {
    const auto found = std::ranges::find(items, type, &GameData::ItemDataCount::itemType);
    return found == items.end() ? nullptr : &*found;
}

void AnnounceCount(GameData::ItemDataCount entry) {
    DataEventListener::Hander()->Sender(ItemOwnerCountData{.count = entry.count, .itemType = entry.itemType});
}

}  // namespace

void AlterCurrency(BaseData& baseData, EconomyType currencyType, std::int64_t variation, bool needRefresh,
                   bool isRefreshTime) {
    switch (currencyType) {
        case EconomyType::Gold:
            baseData.GoldN = std::max<std::int64_t>(0, baseData.GoldN + variation);
            GameDataHander::Ins()->Upload();
            break;
        case EconomyType::Acorn: baseData.AcornN = std::max<std::int64_t>(0, baseData.AcornN + variation); break;
        case EconomyType::Power: AlterPower(baseData, variation, isRefreshTime); break;
        default: DebugManager::Log(fmt::format("错误的货币类型{}, 修改量{}", EnumName(currencyType), variation));
    }
    if (needRefresh) Refresh(currencyType);
}

std::int64_t GetPowerRecoverRemaining(BaseData& baseData) {
    const std::int64_t now = Extension::Timestamp();
    if (baseData.PowerN >= kFullPower) {
        baseData.SetRecoveryPowerTime(now);
        return 0;
    }
    const std::int64_t unit = RecoverUnit();
    // A recovery unit of 0 or below counts as instant recovery, which also keeps the division
    // below from dividing by zero.
    const std::int64_t remaining = unit > 0 ? baseData.GetRecoveryPowerTime() - now : 0;
    // Rounds up, as a unit still partly recovering is still missing: with 300 seconds a unit, 601
    // seconds left mean 3 missing and 600 mean 2.
    const std::int64_t missing = remaining > 0 ? (remaining - 1) / unit + 1 : 0;
    SetRecoveredPower(baseData, std::max<std::int64_t>(0, kFullPower - missing));
    return remaining;
}

std::int64_t GetPowerInfiniteRemaining(const BaseData& baseData) {
    return baseData.GetPowerInfinite() - Extension::Timestamp();
}

std::int64_t GetItemsCountByType(const GameData& gameData, ItemTypeEnum type) {
    const auto* entry = EntryOf(gameData.Items, type);
    return entry ? entry->count : 0;
}

void AddItem(GameData& gameData, ItemTypeEnum item, std::int64_t count) {
    auto* entry = EntryOf(gameData.Items, item);
    // A first item gets its entry at 0, so the addition below serves both cases.
    if (!entry) entry = &gameData.Items.emplace_back(item, 0);
    entry->count += count;
    AnnounceCount(*entry);
}

void SubItem(GameData& gameData, ItemTypeEnum item) {
    auto* entry = EntryOf(gameData.Items, item);
    if (!entry) return;
    // The entry stays at 0 instead of being removed, and the count is announced even if it was 0
    // already.
    entry->count = std::max<std::int64_t>(0, entry->count - 1);
    AnnounceCount(*entry);
}

}  // namespace QuillonApp::GameDataEx
