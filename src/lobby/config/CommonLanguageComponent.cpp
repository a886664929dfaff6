#include "lobby/config/CommonLanguageComponent.h"

#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/config/ConfigTableManager.h"

namespace AssetsLobbyCoreApp {

std::string CommonLanguageComponent::GetLanguageStr(int languageId, const std::string& /*languageKey*/) {
    const auto& table = ConfigTableManager::Instance()->ELanguageTable();
    const auto found = table.find(languageId);
    return found == table.end() ? std::string() : CommonLanguageHelper::Multilingual(found->second);
}

}  // namespace AssetsLobbyCoreApp
