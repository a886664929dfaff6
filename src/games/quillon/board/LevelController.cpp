/*
 * Replaces the board left by an earlier level with a fresh copy of the template, hands it the
 * characters and callbacks, and tells where a sentence lies on it. `Init` has to come before
 * `LoadLevelLayer`, which uses the layer unchecked; the two lookups come back empty without one.
 */
#include "games/quillon/board/LevelController.h"

namespace QuillonApp {
namespace {

constexpr Vec3 kBoardPosition{0, 0.5f, 0};

}  // namespace

void LevelController::Init(const Ref<LevelLayer>& layerTemplate) {
    // A board outlasts its scene, and only the start scene clears it away.
    DataEventListener::Hander()->Sender(LevelLayer::RecycleTextLabels{.needDestroyRoot = true});
    layer = Instantiate(layerTemplate);
    layer->GetTransform()->SetLocalPosition(kBoardPosition);
}

Ref<LevelLayer> LevelController::LoadLevelLayer(const std::vector<Lyric>& characters, LevelLayer::Callbacks callbacks) {
    layer->SetMusicData(characters);
    layer->callbacks = std::move(callbacks);
    layer->State = LevelLayer::LayerState::Active;
    return layer;
}

std::vector<Vec3> LevelController::GetSentenceWorld(const SentenceData& sentence) const {
    std::vector<Vec3> positions;
    if (!layer) return positions;
    for (const Lyric& character : sentence.ALyric) {
        const Vec3 local = layer->GetLocalPosition(character.Position.x, character.Position.y);
        positions.push_back(layer->GetTransform()->TransformPoint(local));
    }
    return positions;
}

Ref<LevelWord> LevelController::GetSentenceFirstWord(const SentenceData& sentence) const {
    // A first character that another one still covers gives null, because `GetLevelWord` wants the
    // cell's top character to match.
    return layer && !sentence.ALyric.empty() ? layer->GetLevelWord(sentence.ALyric.front().Position) : nullptr;
}

}  // namespace QuillonApp
