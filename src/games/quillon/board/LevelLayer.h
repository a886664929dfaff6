#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "games/quillon/board/LevelWord.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// The board: builds the tiles, polls the pointer for a selection, and removes or releases it. It outlasts scenes,
/// until `RecycleTextLabels` or the game's teardown destroys it. On the screen, x rises to the left and y upward.
class LevelLayer : public Component, public ISingle {
public:
    using Words = std::vector<Ref<LevelWord>>;
    enum class LayerState { None = 0, Active = 1 };

    struct CanSelectedWordData : IEventListenerData {
        bool canSelected = false;
    };

    /// Gives the labels back and destroys the tiles.
    struct RecycleTextLabels : IEventListenerData {
        bool needDestroyRoot = false;  ///< And the board with them.
    };

    /// How the board asks and tells its level. An index counts the sentence's characters from 0.
    struct Callbacks {
        Delegate<bool(Ref<LevelWord>, int)> OnEnterWord;  ///< May the tile join the selection?
        Delegate<void(int)> OnCancelSelectedWord;
        Delegate<bool(const Words&)> OnSelectSentence;  ///< Does the selection spell the sentence?
        Action OnSelectSentenceSuccesed;
    };

    /// The tiles of a cleared sentence have not all begun to go yet.
    static inline PerModule<bool> isEliminating;

    /// Characters of one cell are stacked in the order given. Those outside the grid get no tile.
    void SetMusicData(const std::vector<Lyric>& characters);

    /// Of the shown tiles. Empty when there is none.
    Ref<LevelWord> GetWord(int x, int y) const;
    Ref<LevelWord> GetLevelWord(LyricPosition position) const;

    /// The middle of a cell.
    Vec3 GetLocalPosition(int x, int y) const;

    void ChangeWordsRayHit(bool canHit);
    void ChangeWordsRayHit(const SentenceData& sentence, bool canHit);
    void ChangeFirstWordRayHit(const SentenceData& sentence, bool canHit);

    /// Judges a selection that was not dragged.
    void SetEliminateSentence(Words words);

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override { ClearResourceseNode::RemoveMono(this); }
    void Dispose() override { RecycleTextLabelsHander({.needDestroyRoot = true}); }

    LayerState State = LayerState::None;
    Callbacks callbacks;

private:
    /// The tiles of one cleared selection that have yet to settle.
    struct Elimination {
        std::size_t DestroyCount = 0;
        std::size_t AllDestroyWordsCount = 0;
    };

    bool Contains(int x, int y) const;
    void ResetLayer();
    void CreateWord(std::vector<Lyric> characters);

    std::optional<glm::ivec2> PositionUnderPointer() const;
    void FollowPointer();
    bool SelectTilesOnTheWayTo(LyricPosition target);
    void SelectWord(const Ref<LevelWord>& word);
    void Release();
    Words GetRangeWord(LyricPosition position) const;
    void ChangeTipWords(const Words& words);

    void EliminateSentences();
    void WordDestroyCompered(Elimination& elimination);
    void CancelSelected();

    void SetCanSelectedWord(const CanSelectedWordData& data);
    void RecycleTextLabelsHander(const RecycleTextLabels& data);
    void ForgetWords();

    Vec2 mapSize{8, 8};
    Vec2 locationOffset{0};  ///< The position whose cell has its corner on the board's origin.
    Vec2 cellSize{1};
    Ref<LevelWord> _wordTemplate;

    Words _words;
    Words _selectWords;
    Words _tipWords;
    std::optional<glm::ivec2> _lastCell;
    Tween eliminating;
    bool isEndGuideStep = true;  ///< False while a step of the newbie guide waits for its tiles to go.
    bool canSelected = true;
    bool isCancelSelected = false;  ///< The present press has touched a tile.

    KILN_FIELDS(LevelLayer, Component, mapSize, locationOffset, cellSize, _wordTemplate)
};

}  // namespace QuillonApp
