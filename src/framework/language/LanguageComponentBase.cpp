/*
 * Puts a localised value into the element beside the component. Enabling refreshes at once and
 * then subscribes to the language manager's message, whose dispatch leads back to the same
 * refresh; disabling unsubscribes. A refresh asks the subclass for a string, which `ComponentType`
 * then turns into a shown text or a resource path.
 */
#include "framework/language/LanguageComponentBase.h"

#include "framework/language/LanguageManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/resources/ResManager.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/text/TextRenderer.h"

namespace KavriFramework {
namespace {

template <class T>
Ref<T> LoadPicture(const std::string& path) {
    const Ref<ResManager> resources = ResManager::Instance();
    if (Ref<T> picture = resources->Load<T>(path)) return picture;
    // The prefix decides whether there is a second try, but every occurrence is replaced:
    // `ZH_HK/a_ZH_HK` is looked up as `ZH_TW/a_ZH_TW`. If that fails too, the caller gets the null
    // result.
    if (path.starts_with("ZH_HK")) return resources->Load<T>(Strings::ReplaceAll(path, "ZH_HK", "ZH_TW"));
    if (path.starts_with("ZH_TW")) return resources->Load<T>(Strings::ReplaceAll(path, "ZH_TW", "ZH_HK"));
    return nullptr;
}

void SetParticleTexture(ParticleSystem& particles, Ref<Texture> texture) {
    const Ref<Material> shared = particles.SharedMaterial();
    (shared ? shared : particles.OwnMaterial())->SetMainTexture(std::move(texture));
}

}  // namespace

void LanguageComponentBase::OnEnable() {
    Refresh();
    // The `true` marks the message name as manually removed, so the listener outlives a non-forced
    // dispose of the center and `OnDisable` has to take it out.
    if (const auto center = MessageCenter::Instance())
        center->AddListener(LanguageManager::RefreshComponent, {this, &LanguageComponentBase::RefreshComponent}, true);
}

void LanguageComponentBase::OnDisable() {
    // The listener is found by equality, so this must name the same object and method as
    // `OnEnable`.
    if (const auto center = MessageCenter::Instance())
        center->RemoveListener(LanguageManager::RefreshComponent, {this, &LanguageComponentBase::RefreshComponent});
}

void LanguageComponentBase::Refresh() {
    const std::string value = GetLanguageStr(LanguageId, LanguageKey);
    switch (ComponentType) {
        case LanguageComponentType::TextLabel:
            if (const auto label = GetComponent<TextRenderer>()) return label->SetText(value);
            // A `TextLabel` with no `TextRenderer` beside it is handled as a canvas text.
            [[fallthrough]];
        case LanguageComponentType::Text: return GetComponent<Text>()->SetText(value);
        case LanguageComponentType::Image: return GetComponent<Image>()->SetSprite(LoadPicture<Sprite>(value));
        case LanguageComponentType::RawImage: return GetComponent<RawImage>()->SetTexture(LoadPicture<Texture>(value));
        case LanguageComponentType::ParticleSystem:
            return SetParticleTexture(*GetComponent<ParticleSystem>(), LoadPicture<Texture>(value));
    }
}

}  // namespace KavriFramework
