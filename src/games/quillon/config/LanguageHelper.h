#pragma once

#include <map>
#include <memory>

#include <fmt/format.h>

#include "framework/language/EnumLanguage.h"
#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

struct MusicData;

enum class LanguageType { ZH_CN = 0, ZH_HK = 1, ZH_TW = 2, EN = 3 };

/// The game's texts, in the language of this launch.
class LanguageHelper final : public MonoSingle<LanguageHelper> {
public:
    /// Throws when the file lacks the table.
    void Init(const StableConfig& config, EnumLanguage language);

    std::optional<std::string> Get(int id) const;
    /// Fills each "æ" with the next value. An unknown id gives "empty".
    std::string Get(int id, const std::vector<std::string>& values) const;
    /// How long an unlimited-power item lasts; empty for any other type.
    std::string GetInfinitePower(ItemTypeEnum itemType) const;

    /// Has the host convert the song to traditional characters, in place, and sets `GameManager::translateFinish` at
    /// its answer, good or bad. False, and nothing is asked, in a language that needs no conversion.
    bool LanguageSimpleToTradition(const std::shared_ptr<MusicData>& song);

    LanguageType languageType = LanguageType::ZH_CN;

private:
    void ApplyConversion(MusicData& song, const std::vector<std::string>& asked, const std::string& answer);

    std::vector<LanguageConfig> languageLis;
    std::map<std::string, std::string> simpleToTradition;
};

/// Short for `LanguageHelper::Get`: `GameText(12)`, `GameText(2, level)`. An unknown id gives "" without values.
std::string GameText(int id);
template <class... Values>
    requires(sizeof...(Values) > 0)
std::string GameText(int id, const Values&... values) {
    return LanguageHelper::Ins()->Get(id, {fmt::to_string(values)...});
}

}  // namespace QuillonApp
