#pragma once

#include "framework/language/LanguageComponentBase.h"
#include "lobby/Namespaces.h"

namespace AssetsLobbyCoreApp {

/// Localises the element beside it from the lobby's text table, by `LanguageId`.
class CommonLanguageComponent final : public LanguageComponentBase {
public:
    std::string GetLanguageStr(int languageId, const std::string& languageKey) override;
};

}  // namespace AssetsLobbyCoreApp
