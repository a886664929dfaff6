#include "lobby/config/CommonLanguageHelper.h"

#include "framework/language/LanguageManager.h"
#include "lobby/config/ConfigTableManager.h"

namespace AssetsLobbyCoreApp {

void CommonLanguageHelper::Init() {
    for (const auto& [id, row] : ConfigTableManager::Instance()->ELanguageTable()) {
        ELanguageTableIntKey.emplace(id, row);
        ELanguageTableStrKey.emplace(row.IdKey, row);
    }
}

std::string CommonLanguageHelper::GetLanguageById(int eLanguageId) const {
    const auto found = ELanguageTableIntKey.find(eLanguageId);
    return found == ELanguageTableIntKey.end() ? std::string() : Multilingual(found->second);
}

std::string CommonLanguageHelper::GetLanguageByELanguageStringKey(const std::string& strLanguageID) const {
    const auto found = ELanguageTableStrKey.find(strLanguageID);
    return found == ELanguageTableStrKey.end() ? std::string() : Multilingual(found->second);
}

std::string CommonLanguageHelper::Multilingual(const ELanguage& item) {
    switch (LanguageManager::Instance()->CurrentSystemLanguage) {
        case EnumLanguage::ZH_TW: return item.ZH_TW;
        case EnumLanguage::ZH_HK: return item.ZH_HK;
        case EnumLanguage::EN_GB: return item.EN_GB;
        default: return item.ZH_CN;
    }
}

std::string LobbyText(int eLanguageId) {
    return CommonLanguageHelper::Instance()->GetLanguageById(eLanguageId);
}

}  // namespace AssetsLobbyCoreApp
