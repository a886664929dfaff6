#pragma once

#include "framework/language/EnumLanguage.h"
#include "framework/tree/Singleton.h"
#include "platform/base/Delegate.h"

namespace KavriFramework {

/// The display language. Main thread only.
class LanguageManager : public Singleton<LanguageManager> {
public:
    /// The message that announces a change.
    static constexpr const char* RefreshComponent = "RefreshComponent";

    void Init() override;

    /// When the language changes, every enabled localised component has been refreshed before the callback.
    void SetCurrentSystemLanguage(EnumLanguage systemLanguage,
                                  const Delegate<void(bool changed, EnumLanguage language)>& onCompleteChangeLan = {});

    /// Writing it announces nothing.
    EnumLanguage CurrentSystemLanguage = EnumLanguage::ZH_CN;
};

}  // namespace KavriFramework
