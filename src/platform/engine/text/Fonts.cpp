/*
 * Keeps the fonts that all texts share and tells the texts when to lay out anew. The setters store
 * a value and then call RefreshAllTexts, which raises the revision before the event, so a listener
 * already reads the new number. SearchOrder turns this state into the list of faces for a text,
 * and may load the default font on the way.
 */
#include "platform/engine/text/Fonts.h"

#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/Screen.h"
#include "platform/engine/text/GlyphAtlas.h"

namespace Kiln::Fonts {
namespace {

struct State {
    Ref<Font> defaultFont;
    Delegate<Ref<Font>()> loadDefault;
    std::vector<Ref<Font>> fallbacks;
    SpriteAsset defaultSprites{"Default Sprite Asset", nullptr};
    std::uint64_t revision = 1;
    Event<void()> changed;
};
PerModule<State> state;

}  // namespace

Ref<Font> Default() {
    if (!state->defaultFont && state->loadDefault) {
        Guard("Loading the default font", [] { state->defaultFont = state->loadDefault(); });
        // A loader that gave nothing is dropped, so it is not run again on each call. After a
        // success it stays, and loads again once the default is set to null.
        if (!state->defaultFont) state->loadDefault = nullptr;
    }
    return state->defaultFont;
}

void SetDefault(Ref<Font> font) {
    state->defaultFont = std::move(font);
    RefreshAllTexts();
}

void SetDefaultLoader(Delegate<Ref<Font>()> load) {
    state->loadDefault = std::move(load);
    RefreshAllTexts();
}

const std::vector<Ref<Font>>& Fallbacks() {
    return state->fallbacks;
}

void SetFallbacks(std::vector<Ref<Font>> fonts) {
    state->fallbacks = std::move(fonts);
    RefreshAllTexts();
}

Ref<SpriteAsset> DefaultSpriteAsset() {
    return &state->defaultSprites;
}

void RefreshAllTexts() {
    ++state->revision;
    Screen::RequestRedraw();
    state->changed.Raise();
}

std::uint64_t Revision() {
    return state->revision;
}

Event<void()>& Changed() {
    return state->changed;
}

Texture* AtlasTexture() {
    return &GlyphAtlas::GetTexture();
}

std::vector<std::shared_ptr<const FontFace>> SearchOrder(const Ref<Font>& font) {
    std::vector<std::shared_ptr<const FontFace>> faces;
    const auto add = [&](const Font* next) {
        // Fonts without a face are left out; a font listed twice appears twice.
        if (next && next->Face()) faces.push_back(next->Face());
    };
    add(font.Get());
    add(Default().Get());
    for (const Ref<Font>& fallback : state->fallbacks) add(fallback.Get());
    for (const Ref<SpriteAsset>& sprites : state->defaultSprites.Fallbacks()) add(sprites.Get());
    return faces;
}

}  // namespace Kiln::Fonts
