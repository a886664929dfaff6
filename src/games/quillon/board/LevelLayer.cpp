/*
 * Turns a list of characters into stacked tiles and lets the player select them by dragging. While
 * the button is held, the pointer's ray is mapped to a cell and the tiles it enters join
 * `_selectWords`; on release the level judges them through `callbacks`. A right selection goes to
 * `EliminateSentences`, a wrong one to `CancelSelected`, and both empty the list before they
 * report back. Tiles hidden by a reset stay in `_words` for the next map. The callbacks have to be
 * set before a tile is touched.
 */
#include "games/quillon/board/LevelLayer.h"

#include <algorithm>
#include <ranges>

#include "framework/extensions/DebugManager.h"
#include "framework/pools/TextLabelPool.h"
#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/guides/GuideView.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"

namespace QuillonApp {
namespace {

/// Between one tile's reaction to a release and the next one's.
constexpr Seconds kStagger = 0.05;

constexpr int kMostCharacterLabels = 800;
constexpr int kMostCountLabels = 500;

/// The newbie guide's last step that a cleared sentence ends.
constexpr int kLastBoardGuideStep = 2;

/// Each row lies this much behind the one below it, so that a tall stack covers its neighbour's edge.
constexpr float kRowDepth = 0.001f;

bool IsNewbie() {
    return Player().GameData.Guide <= kLastBoardGuideStep;
}

/// In the order of their first members, each in the order given.
std::vector<std::vector<Lyric>> GroupByCell(const std::vector<Lyric>& characters) {
    std::vector<std::vector<Lyric>> stacks;
    for (const Lyric& character : characters) {
        // Only x and y count here, not the layer: characters at (1, 1), (2, 1) and (1, 1) make two
        // stacks, the first holding the first and third of them.
        const auto stack = std::ranges::find_if(stacks, [&](const std::vector<Lyric>& members) {
            const LyricPosition cell = members.front().Position;
            return cell.x == character.Position.x && cell.y == character.Position.y;
        });
        (stack == stacks.end() ? stacks.emplace_back() : *stack).push_back(character);
    }
    return stacks;
}

}  // namespace

void LevelLayer::OnCreate() {
    Host().MakePersistent();
    ClearResourceseNode::AddMono(this);
}

void LevelLayer::OnEnable() {
    DataEventListener::Hander()->Register<CanSelectedWordData>(this, &LevelLayer::SetCanSelectedWord);
    DataEventListener::Hander()->Register<RecycleTextLabels>(this, &LevelLayer::RecycleTextLabelsHander);
    TextLabelPool::Instance()->InitPool(_wordTemplate->WordText(), kMostCharacterLabels);
    TextLabelPool::Instance()->InitPool(_wordTemplate->WordLevelText(), kMostCountLabels);
}

void LevelLayer::OnDisable() {
    DataEventListener::Hander()->UnRegister<CanSelectedWordData>(this, &LevelLayer::SetCanSelectedWord);
    DataEventListener::Hander()->UnRegister<RecycleTextLabels>(this, &LevelLayer::RecycleTextLabelsHander);
    ForgetWords();
    callbacks = {};
}

void LevelLayer::SetMusicData(const std::vector<Lyric>& characters) {
    ResetLayer();
    for (std::vector<Lyric>& stack : GroupByCell(characters)) {
        if (Contains(stack.front().Position.x, stack.front().Position.y)) CreateWord(std::move(stack));
    }
}

void LevelLayer::ResetLayer() {
    // The flag is cleared by hand along with the sequence, so a board rebuilt during an
    // elimination is not left marked as eliminating. `isEndGuideStep` is set for the same reason:
    // tiles that never settle would otherwise keep `OnFrame` from polling.
    eliminating.Kill();
    *isEliminating = false;
    isEndGuideStep = true;
    for (const Ref<LevelWord>& word : _words) word->Host().SetActive(false);
    _selectWords.clear();
    _tipWords.clear();
}

void LevelLayer::CreateWord(std::vector<Lyric> characters) {
    // A hidden tile is reused where there is one, so `_words` grows only when a map needs more
    // tiles than are idle.
    const auto idle = std::ranges::find_if(_words, [](const Ref<LevelWord>& word) { return !word->IsShown(); });
    const Ref<LevelWord> word =
        idle != _words.end() ? *idle : _words.emplace_back(Instantiate(_wordTemplate, GetTransform()));
    const LyricPosition cell = characters.front().Position;
    word->Host().SetName(fmt::format("Tile_{}_{}", cell.x, cell.y));
    word->Host().SetActive(true);
    word->SetData(std::move(characters),
                  GetLocalPosition(cell.x, cell.y) + Vec3(0, 0, kRowDepth * static_cast<float>(cell.y)), _wordTemplate);
}

bool LevelLayer::Contains(int x, int y) const {
    const glm::ivec2 size = mapSize;
    return x >= 0 && y >= 0 && x < size.x && y < size.y;
}

Vec3 LevelLayer::GetLocalPosition(int x, int y) const {
    // With no offset and cells of size 1, cell (2, 3) has its middle at (-1.5, 3.5).
    // `PositionUnderPointer` inverts this formula, so the two have to change together.
    const Vec2 cell{locationOffset.x - static_cast<float>(x), static_cast<float>(y) - locationOffset.y};
    return {(cell + 0.5f) * cellSize, 0};
}

Ref<LevelWord> LevelLayer::GetWord(int x, int y) const {
    if (!Contains(x, y)) return nullptr;
    const auto found = std::ranges::find_if(_words, [&](const Ref<LevelWord>& word) {
        return word->IsShown() && word->Position().x == x && word->Position().y == y;
    });
    return found == _words.end() ? nullptr : *found;
}

Ref<LevelWord> LevelLayer::GetLevelWord(LyricPosition position) const {
    const Ref<LevelWord> word = GetWord(position.x, position.y);
    // The cell's tile may be showing another character of its stack, so the whole position is
    // compared, layer included.
    return word && word->Position() == position ? word : nullptr;
}

void LevelLayer::ChangeWordsRayHit(bool canHit) {
    for (const Ref<LevelWord>& word : _words) word->IsCanRayHit = canHit;
}

void LevelLayer::ChangeWordsRayHit(const SentenceData& sentence, bool canHit) {
    for (const Lyric& character : sentence.ALyric) {
        if (const Ref<LevelWord> word = GetLevelWord(character.Position)) word->IsCanRayHit = canHit;
    }
}

void LevelLayer::ChangeFirstWordRayHit(const SentenceData& sentence, bool canHit) {
    const Ref<LevelWord> word = sentence.ALyric.empty() ? nullptr : GetLevelWord(sentence.ALyric.front().Position);
    if (!word) return;
    word->IsCanRayHit = canHit;
    DebugManager::Log(fmt::format("she zhi : {}--- {}", ToLogText(canHit), word->CurData()->Context));
}

void LevelLayer::OnFrame() {
    // `PositionUnderPointer` relies on this camera check. While a guide step waits for its tiles,
    // releases are ignored too.
    if (!isEndGuideStep || !Camera::Main()) return;
    const bool released = Input::GetMouseButtonUp(0);
    // A quick stroke may reach its last tile in the very frame in which it lifts.
    if (canSelected && (Input::GetMouseButton(0) || (released && isCancelSelected))) FollowPointer();
    if (released) Release();
}

std::optional<glm::ivec2> LevelLayer::PositionUnderPointer() const {
    const Ray ray = Camera::Main()->ScreenPointToRay(Input::MousePosition());
    const float distance = (GetTransform()->Position().z - ray.origin.z) / ray.direction.z;
    // A ray parallel to the board divides by zero and gives infinity or NaN; a distance of zero or
    // less is not in front of the ray's origin.
    if (!std::isfinite(distance) || distance <= 0) return std::nullopt;
    // Rounding down keeps negative coordinates right: with no offset and cells of size 1, a hit at
    // -1.5 falls in column -2, which is x = 2.
    const Vec2 cell = glm::floor(Vec2(GetTransform()->InverseTransformPoint(ray.At(distance))) / cellSize);
    const Vec2 position{locationOffset.x - cell.x, cell.y + locationOffset.y};
    // Points off the board end at -1 or at the map's size, which `Contains` rejects.
    return glm::ivec2(glm::clamp(position, Vec2(-1), mapSize));
}

void LevelLayer::FollowPointer() {
    const std::optional<glm::ivec2> cell = PositionUnderPointer();
    // A cell is handled once, on entry, so a pointer at rest does not ask for the same tile again
    // in the next frame.
    if (!cell || cell == _lastCell) return;
    _lastCell = cell;

    const Ref<LevelWord> word = GetWord(cell->x, cell->y);
    if (!word || !word->IsCanRayHit) return;
    isCancelSelected = true;
    if (SelectTilesOnTheWayTo(word->Position())) SelectWord(word);
}

// Fills in tiles that a fast pointer jumped over, along a row or column only. From (2, 3) to (5,
// 3) the step is (1, 0) and the loop selects (3, 3) and (4, 3); the caller adds the target. A gap
// gives false, but tiles selected before it stay selected.
bool LevelLayer::SelectTilesOnTheWayTo(LyricPosition target) {
    if (_selectWords.empty()) return true;
    const LyricPosition last = _selectWords.back()->Position();
    const glm::ivec2 way{target.x - last.x, target.y - last.y};
    if (way.x != 0 && way.y != 0) return false;

    const glm::ivec2 step = glm::sign(way);
    for (int k = 1; k < std::abs(way.x + way.y); ++k) {
        const Ref<LevelWord> between = GetWord(last.x + step.x * k, last.y + step.y * k);
        if (!between) return false;
        SelectWord(between);
    }
    return true;
}

void LevelLayer::SelectWord(const Ref<LevelWord>& word) {
    const int count = static_cast<int>(_selectWords.size());
    // Going back to the last tile but one undoes the last. With A, B and C selected, entering B
    // removes C and reports index 2, the place C held.
    if (count >= 2 && word == _selectWords[_selectWords.size() - 2]) {
        _selectWords.back()->ChangeState(WordState::Normal);
        _selectWords.pop_back();
        callbacks.OnCancelSelectedWord(count - 1);
    } else if (std::ranges::count(_selectWords, word) == 0 && callbacks.OnEnterWord(word, count)) {
        word->ChangeState(WordState::Selected);
        _selectWords.push_back(word);
    } else {
        return;
    }
    ChangeTipWords(GetRangeWord(_selectWords.back()->Position()));
}

void LevelLayer::Release() {
    _lastCell.reset();
    if (isCancelSelected && !_selectWords.empty()) {
        // Once the game is over the level is not asked, and the selection is let go like a wrong
        // one.
        if (!GameDataHander::Ins()->IsGameOver && callbacks.OnSelectSentence(_selectWords)) {
            EliminateSentences();
            ProUsingHelper::Ins()->Stop<MagnifierAction>();
        } else {
            CancelSelected();
        }
    }
    ChangeTipWords({});
}

void LevelLayer::SetEliminateSentence(Words words) {
    // Null entries are dropped before the level sees the list; if nothing is left, nothing is
    // judged or reported.
    std::erase(words, nullptr);
    _selectWords = std::move(words);
    if (_selectWords.empty()) return;
    if (callbacks.OnSelectSentence(_selectWords))
        EliminateSentences();
    else
        CancelSelected();
}

LevelLayer::Words LevelLayer::GetRangeWord(LyricPosition position) const {
    const auto [x, y, layer] = position;
    Words neighbours{GetWord(x - 1, y), GetWord(x + 1, y), GetWord(x, y + 1), GetWord(x, y - 1)};
    std::erase(neighbours, nullptr);
    return neighbours;
}

void LevelLayer::ChangeTipWords(const Words& words) {
    for (const Ref<LevelWord>& word : std::exchange(_tipWords, {})) {
        // A tip may have been selected in the meantime, and setting it to Normal would wipe out
        // that state.
        if (word->State() == WordState::Tip) word->ChangeState(WordState::Normal);
    }
    for (const Ref<LevelWord>& word : words) {
        if (word->State() != WordState::Normal) continue;
        _tipWords.push_back(word);
        word->ChangeState(WordState::Tip);
    }
}

void LevelLayer::EliminateSentences() {
    // Moved out first, so that the callbacks and the next press find an empty selection while
    // these tiles are still going.
    const Words cleared = std::exchange(_selectWords, {});
    *isEliminating = true;
    canSelected = true;
    isCancelSelected = false;

    if (IsNewbie()) Player().GameData.AlterGuide(false);
    callbacks.OnSelectSentenceSuccesed();
    if (IsNewbie()) {
        PageHelper::Ins()->GuideClose();
        isEndGuideStep = false;
    }

    // Shared by the tiles' callbacks, so the count outlives this method and is kept apart from
    // that of another sentence.
    const auto elimination = std::make_shared<Elimination>(Elimination{.AllDestroyWordsCount = cleared.size()});
    const Action settled{this, [this, elimination] { WordDestroyCompered(*elimination); }};
    eliminating = Tween::Sequence(this).OnComplete([] { *isEliminating = false; });
    for (const Ref<LevelWord>& word : cleared) {
        // Four tiles start to go after 0.05, 0.10, 0.15 and 0.20 seconds. One that is already
        // hidden by then settles at once, since without its count `WordDestroyCompered` would
        // never reach the total.
        eliminating.AppendInterval(kStagger).AppendCallback(
            {word, [word, settled] { word->IsShown() ? word->Destroy(settled) : settled(); }});
    }
}

void LevelLayer::WordDestroyCompered(Elimination& elimination) {
    if (++elimination.DestroyCount != elimination.AllDestroyWordsCount) return;
    if (IsNewbie()) DataEventListener::Hander()->Sender(GuideGameLevelData{});
    isEndGuideStep = true;
    ProUsingHelper::Ins()->prop_gramo.Hide();
}

void LevelLayer::CancelSelected() {
    const Words wrong = std::exchange(_selectWords, {});
    canSelected = true;
    isCancelSelected = false;
    for (int index = 0; const Ref<LevelWord>& word : wrong) {
        word->ChangeState(WordState::WordUnSelected);
        callbacks.OnCancelSelectedWord(index++);
    }

    const Tween settling = Tween::Sequence(this);
    // The tiles return to Normal from the last to the first, the reverse of the order in which
    // they were reported.
    for (const Ref<LevelWord>& word : std::views::reverse(wrong)) {
        const auto settle = [word] {
            // The player may have selected the tile again during the delay, and that newer state
            // has to stand.
            if (word->State() == WordState::WordUnSelected) word->ChangeState(WordState::Normal);
        };
        settling.AppendInterval(kStagger).AppendCallback({word, settle});
    }
}

void LevelLayer::SetCanSelectedWord(const CanSelectedWordData& data) {
    canSelected = data.canSelected;
}

void LevelLayer::RecycleTextLabelsHander(const RecycleTextLabels& data) {
    const Words all = Host().GetComponentsInChildren<LevelWord>(true);
    DebugManager::LogPurple(fmt::format("RecycleTextLabelsHander count = {}", all.size()));
    // `_words` is emptied before the tiles are destroyed, so no later reset reaches one that is
    // gone. `all` was collected beforehand and still lists them.
    ForgetWords();
    for (const Ref<LevelWord>& word : all) {
        word->ReleaseLabels();
        DestroyNow(word->GetSceneObject());
    }
    if (data.needDestroyRoot) DestroyNow(GetSceneObject());
}

void LevelLayer::ForgetWords() {
    // Has to come before the reset, whose loop would otherwise touch tiles that may be going down
    // with the board.
    _words.clear();
    ResetLayer();
}

}  // namespace QuillonApp
