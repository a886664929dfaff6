#pragma once

#include "games/quillon/board/LevelLayer.h"

namespace QuillonApp {

/// Makes a level's board, and finds sentences on it.
class LevelController {
public:
    void Init(const Ref<LevelLayer>& layerTemplate);
    Ref<LevelLayer> LoadLevelLayer(const std::vector<Lyric>& characters, LevelLayer::Callbacks callbacks);

    /// The world position of each character's cell, also while other characters still cover it.
    std::vector<Vec3> GetSentenceWorld(const SentenceData& sentence) const;
    /// Empty unless the first character is on top.
    Ref<LevelWord> GetSentenceFirstWord(const SentenceData& sentence) const;

    Ref<LevelLayer> layer;
};

}  // namespace QuillonApp
