#pragma once

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// Holds the volatile and the stable file, and hands their tables to the look-up singletons. Rows stay where they are
/// from the end of the start-up until the teardown.
class GlobalConfig final : public MonoSingle<GlobalConfig> {
public:
    static constexpr int kDefaultRecoverUnit = 300;

    /// On failure these report a failed start-up step, with a retry of the config step, and give false.
    bool InitVolatile(const std::string& json);
    bool InitVolatile(const std::optional<VolatileConfig>& config);
    bool InitStable(const std::string& json);
    bool InitStable(const std::optional<StableConfig>& config);

    /// Null when the prop has no price.
    const ItemPricingConfig* GetItemPricing(ItemTypeEnum propId) const;

    VolatileConfig volatileConfig;
    StableConfig stableConfig;
    std::vector<AcornPricingConfig> AcornPricing;
    std::vector<PowerPricingConfig> PowerPricing;
    std::vector<ItemPricingConfig> ItemPricing;
    int PowerRecoverUnit = kDefaultRecoverUnit;  ///< Seconds for one point of power; with 0 it refills at once.

private:
    void Init();
};

}  // namespace QuillonApp
