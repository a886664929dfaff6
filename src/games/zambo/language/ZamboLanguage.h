#pragma once

#include "framework/language/LanguageComponentBase.h"
#include "games/zambo/Zambo.h"
#include "games/zambo/language/LanguageConfigKey.h"

namespace Zambo {

/// Looks the game's texts up; as a component, localises the element beside it.
class ZamboLanguage final : public LanguageComponentBase {
public:
    /// In the current language. Empty for an id without a row, and for a language without a column.
    static std::string GetLanguageStr(int languageId);

    std::string GetLanguageStr(int languageId, const std::string& languageKey) override;
};

}  // namespace Zambo
