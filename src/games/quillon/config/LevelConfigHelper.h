#pragma once

#include <map>

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// Where a map's files are. All empty for a map that is unknown.
struct MapAddresses {
    std::string mapUrl;
    std::string audioUrl;
    std::string beats;
    std::string beatsName;
};

/// Styles, levels, rewards and the choice of maps. A look-up that finds no row gives null.
class LevelConfigHelper final : public MonoSingle<LevelConfigHelper> {
public:
    /// Throws when the file lacks a table.
    void Init(const VolatileConfig& config);
    /// Stores one style's file. On failure it reports a failed start-up step and gives false.
    bool InitStyleMap(const std::string& json, StyleType style);
    void InitAllStyleMap();

    /// In the order of display.
    const std::vector<StyleConfig>& GetStyleConfig() const { return styleConfigs; }
    const StyleConfig* GetStyleConfig(StyleType id) const;
    bool HaveStyleConfig(StyleType id) const { return GetStyleConfig(id) != nullptr; }
    std::string GetStyleConfigLanguage(StyleType style) const;

    const LevelConfigle* GetLevelConfigle(StyleType style, std::int64_t level) const;
    /// More than anyone has, for a level that does not exist.
    int GetRequiredPower(StyleType style, int level) const;
    /// Empty for a level that does not exist.
    ItemCounts GetLevelRewardItemIDs(StyleType style, int level) const;
    /// Reads "type,count;type,count". Types without a prop row are left out; bad or repeated pairs are logged too.
    static ItemCounts GetItemsDictionaryByString(std::string_view text);

    bool IsFixedMapID(StyleType style, int level) const;
    MapAddresses SetMapUrl(StyleType style, int mapId) const;
    bool HasStyleMapID(StyleType style, int mapId) const;

    /// The level's fixed map, or one that was never played from its window or an earlier level's. -1 when none is left.
    int GetMapID(StyleType style, int level, bool first = true) const;
    /// Likewise, but never the fixed map. 0 when none is left, and -1 when the style has no map table.
    int GetChangeMusicId(StyleType style, int level, bool first = true) const;
    /// Records the map as played.
    void AddNewFitlerInfo(int mapId, StyleType style) const;

private:
    struct Choice;

    /// Logs the error of `operation` when the style has no table.
    const std::vector<MapConfig>* MapsOf(StyleType style, std::string_view operation) const;
    int Choose(const Choice& choice, StyleType style, int level, bool first) const;

    std::vector<StyleConfig> styleConfigs;
    std::map<StyleType, StyleMapConfig> mapDicConfigs;
    std::vector<LevelConfigle> levelConfigs;
};

}  // namespace QuillonApp
