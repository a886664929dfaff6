/*
 * Finds a text by its id in the package's table and picks the column of the current system
 * language. The component's override builds on that static lookup and adapts the result to the
 * kind of element it serves.
 */
#include "games/zambo/language/ZamboLanguage.h"

#include "framework/language/LanguageManager.h"
#include "games/zambo/language/ConfigTableManager.h"

namespace Zambo {

std::string ZamboLanguage::GetLanguageStr(int languageId) {
    const auto& table = ConfigTableManager::Instance()->LanguageConfigTable();
    const auto found = table.find(languageId);
    if (found == table.end()) return {};
    switch (LanguageManager::Instance()->CurrentSystemLanguage) {
        case EnumLanguage::ZH_CN: return found->second.ZH_CN;
        case EnumLanguage::ZH_TW: return found->second.ZH_TW;
        case EnumLanguage::ZH_HK: return found->second.ZH_HK;
        case EnumLanguage::EN_GB: return found->second.EN_GB;
        default: return {};
    }
}

std::string ZamboLanguage::GetLanguageStr(int languageId, const std::string& /*languageKey*/) {
    std::string text = GetLanguageStr(languageId);
    if (ComponentType == LanguageComponentType::Text || ComponentType == LanguageComponentType::TextLabel) return text;
    // Other kinds of element get a name with the language in front: a table text "Title" becomes
    // "EN_GB_Title" in EN_GB. The key plays no part in the lookup.
    return EnumName(LanguageManager::Instance()->CurrentSystemLanguage) + "_" + text;
}

}  // namespace Zambo
