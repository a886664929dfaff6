#pragma once

#include <map>

#include "games/zambo/Zambo.h"
#include "platform/engine/scene/SceneObject.h"

namespace Zambo {

/// One text. The columns are named as the languages of `EnumLanguage` are.
struct LanguageConfig {
    int Id = 0;
    std::string IdKey;
    std::string ZH_CN;
    std::string ZH_TW;
    std::string ZH_HK;
    std::string EN_GB;
};
BOOST_DESCRIBE_STRUCT(LanguageConfig, (), (Id, IdKey, ZH_CN, ZH_TW, ZH_HK, EN_GB))

/// Holds the language table of the game's package.
class ConfigTableManager final : public Component {
public:
    /// Made and loaded on first use in a launch. It goes with the game's scene, so that each launch reads the table of
    /// the package as it then is.
    static Ref<ConfigTableManager> Instance();

    /// A missing table leaves it empty; an unreadable one throws.
    void LoadData();

    const std::map<int, LanguageConfig>& LanguageConfigTable() const { return table; }
    const std::vector<LanguageConfig>& LanguageConfigList() const { return rows; }

private:
    std::map<int, LanguageConfig> table;
    std::vector<LanguageConfig> rows;
};

}  // namespace Zambo
