#pragma once

#include <string>
#include <unordered_map>

#include "framework/tree/Singleton.h"
#include "lobby/Namespaces.h"
#include "lobby/config/ELanguageKey.h"
#include "lobby/config/TableRows.h"

namespace AssetsLobbyCoreApp {

/// The lobby's texts in the current language. An unknown id or key gives the empty text. Main thread only.
class CommonLanguageHelper final : public Singleton<CommonLanguageHelper> {
public:
    /// Takes the text table as it is now. Of two rows with one `IdKey`, the first keeps it.
    void Init() override;

    std::string GetLanguageById(int eLanguageId) const;
    std::string GetLanguageByELanguageStringKey(const std::string& strLanguageID) const;

    /// Simplified Chinese for a language that has no column.
    static std::string Multilingual(const ELanguage& item);

private:
    std::unordered_map<int, ELanguage> ELanguageTableIntKey;
    std::unordered_map<std::string, ELanguage> ELanguageTableStrKey;
};

/// Short for `CommonLanguageHelper::GetLanguageById`.
std::string LobbyText(int eLanguageId);

}  // namespace AssetsLobbyCoreApp
