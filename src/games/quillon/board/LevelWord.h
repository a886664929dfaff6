#pragma once

#include <vector>

#include "games/quillon/board/LevelWordState.h"
#include "games/quillon/maps/MusicData.h"

namespace QuillonApp {

/// A tile: the stack of characters on one cell, of which the top one shows. Its labels come from the text label pool.
class LevelWord : public Component {
public:
    /// The last of `characters` is on top. The labels of `pattern` are the pool's templates.
    void SetData(std::vector<Lyric> characters, Vec3 localPosition, const Ref<LevelWord>& pattern);

    /// Ignored while it loses a character; and the magnifier marks only an idle tile.
    void ChangeState(WordState newState);

    /// Takes the top character off. `settled` runs once the tile has vanished or shows the next one.
    void Destroy(Action settled);

    void ReleaseLabels();

    /// Null when the stack is empty.
    const Lyric* CurData() const { return Datas.empty() ? nullptr : &Datas.back(); }
    /// Of the top character; (-1, -1, -1) without one.
    LyricPosition Position() const { return Datas.empty() ? LyricPosition{-1, -1, -1} : Datas.back().Position; }
    WordState State() const { return _state; }
    bool IsShown() const { return Host().IsActiveSelf(); }
    const Ref<SpriteRenderer>& WordPanel() const { return wordPanel; }
    const Ref<TextRenderer>& WordText() const { return wordText; }
    const Ref<TextRenderer>& WordLevelText() const { return wordLevelText; }

    void OnDisable() override;

    bool IsCanRayHit = true;

private:
    Task<> ChangeWord();
    void ReplaceLabel(Ref<TextRenderer>& label, const Ref<TextRenderer>& pattern, const std::string& text);
    void ShowCount();
    void InitWord();
    void EnterState(WordState state);
    void Settle();

    Ref<SpriteRenderer> wordPanel;
    Ref<TextRenderer> wordText;
    Ref<TextRenderer> wordLevelText;
    Ref<SceneObject> countBadge;
    /// The slabs that show under the panel, one for each further character.
    std::vector<Ref<SceneObject>> underlays;
    Ref<LevelWordState> leState;
    Ref<LevelWord> wordTemplate;
    std::vector<Lyric> Datas;
    WordState _state = WordState::None;
    Action whenSettled;
    Routine changing;

    KILN_FIELDS(LevelWord, Component, wordPanel, wordText, wordLevelText, countBadge, underlays, leState)
};

}  // namespace QuillonApp
