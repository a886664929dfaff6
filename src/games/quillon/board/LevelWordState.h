#pragma once

#include <vector>

#include "games/quillon/Quillon.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/text/TextRenderer.h"
#include "platform/engine/tween/Tween.h"

namespace QuillonApp {

enum class WordState {
    None = 0,
    Normal = 1,
    Tip = 2,  ///< Next to the end of the selection.
    Selected = 3,
    Destroy = 4,         ///< It has lost its last character, and vanishes.
    Tip_Magnifier = 5,   ///< Marked as the start of the sentence.
    WordUnSelected = 6,  ///< It shakes after a wrong selection.
    Destroy_1 = 7,       ///< It has lost a character, and the next comes up.
};

/// How a tile looks and moves in each state.
class LevelWordState : public Component {
public:
    /// Ends the previous state's animation where it stands.
    void PlayLevelWordAnim(WordState state);
    void Clear();

    /// The tile changes these whenever it takes new labels.
    Ref<TextRenderer> wordText;
    Ref<TextRenderer> wordLevelText;
    /// Runs when the tile has vanished.
    Action DestroyAction;

private:
    void PlayNormal();
    void PlayTip();
    void PlayShake();
    void PlayMagnified();
    void PlayVanish();
    void PlayCharacterChange();

    /// The count, the panel and the character.
    std::vector<Ref<Transform>> Face() const;
    void ResetPose();
    void Dress(const Ref<Sprite>& panel, Color ink);
    void Burst(float fromScale, Seconds growing, Seconds shrinking, Action done);
    void Scatter(const Ref<SpriteRenderer>& decoration, Vec2 offset, float angle);
    /// Makes it linear, and has the next state end it.
    Tween Track(const Tween& tween);

    Ref<SpriteRenderer> wordPanel;
    Ref<SpriteRenderer> wordPanelTipBg;
    Ref<Transform> effice;
    Ref<SpriteRenderer> star_yellow, flower_cyan, flower_orange, star_cyan, flower_yellow;
    Ref<Sprite> normalSprite, selectSprite, yellowSprite;
    Color baseColor{98 / 255.0f, 95 / 255.0f, 64 / 255.0f, 1};
    Color whiteColor = Color::White();
    std::vector<Tween> preTweener;

    KILN_FIELDS(LevelWordState, Component, wordPanel, wordPanelTipBg, effice, star_yellow, flower_cyan, flower_orange,
                star_cyan, flower_yellow, normalSprite, selectSprite, yellowSprite, baseColor, whiteColor)
};

}  // namespace QuillonApp
