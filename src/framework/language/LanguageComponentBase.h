#pragma once

#include "framework/messaging/Message.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// `Text` and `TextLabel` both serve a canvas text, and `TextLabel` also a text in the world.
enum class LanguageComponentType { Text, Image, RawImage, TextLabel, ParticleSystem };
BOOST_DESCRIBE_ENUM(LanguageComponentType, Text, Image, RawImage, TextLabel, ParticleSystem)

/// Localises the element beside it whenever it is enabled, and at each change of language while it is. A Traditional
/// Chinese picture that is missing is taken from the other Traditional variant.
class LanguageComponentBase : public Component {
public:
    /// The text to show, or for a picture its resource path.
    virtual std::string GetLanguageStr(int languageId, const std::string& languageKey) = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// The listener of `LanguageManager::RefreshComponent`.
    void RefreshComponent(const Message& /*message*/) { Refresh(); }
    void Refresh();

    int LanguageId = 0;
    std::string LanguageKey;
    LanguageComponentType ComponentType = LanguageComponentType::Text;

    KILN_FIELDS(LanguageComponentBase, Component, LanguageId, LanguageKey, ComponentType)
};

}  // namespace KavriFramework
