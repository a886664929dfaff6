/*
 * Holds the display language and, when it really changes, sends the refresh message before calling
 * back.
 */
#include "framework/language/LanguageManager.h"

#include "framework/messaging/MessageCenter.h"

namespace KavriFramework {

void LanguageManager::Init() {
    Singleton::Init();
    CurrentSystemLanguage = EnumLanguage::ZH_CN;
}

void LanguageManager::SetCurrentSystemLanguage(EnumLanguage systemLanguage,
                                               const Delegate<void(bool, EnumLanguage)>& onCompleteChangeLan) {
    // The new language is stored before the message goes out, so listeners already read it.
    // Setting `JA` over `JA` gives false and sends nothing, though the callback still runs.
    const bool changed = std::exchange(CurrentSystemLanguage, systemLanguage) != systemLanguage;
    if (changed) {
        if (const auto center = MessageCenter::Instance()) center->SendMessage(RefreshComponent, Ref(this));
    }
    onCompleteChangeLan(changed, systemLanguage);
}

}  // namespace KavriFramework
