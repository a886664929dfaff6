/*
 * Keeps the stack of characters on one cell and swaps pooled labels as characters come off it.
 * SetData fills the stack and shows its top; Destroy pops one, then either lets the tile vanish or
 * brings up the next after a short wait. Both ways end in Settle, which runs the callback that the
 * caller left. Looks and movement are handed to leState, which needs the current labels before it
 * plays a state.
 */
#include "games/quillon/board/LevelWord.h"

#include <algorithm>

#include "framework/pools/TextLabelPool.h"
#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {
namespace {

constexpr int kChangeWordFrames = 20;

/// How far each slab under the panel raises it, in world units.
constexpr float kSlabHeight = 0.07f;

/// A label that came with the copy of the template belongs to no pool.
void Discard(const Ref<TextRenderer>& label) {
    if (!label || label->Host().IsDestroying()) return;
    const Ref<TextLabelPool> pool = TextLabelPool::Instance();
    if (pool && pool->IsInPool(label))
        pool->ReleaseToPool(label);
    else
        DestroyNow(label->GetSceneObject());
}

// The lift is added to the pattern's position and not to the part's own, so repeated calls do not
// pile up.
void PlaceLike(const Component& part, const Component& pattern, float lift) {
    part.GetTransform()->SetLocalPosition(pattern.GetTransform()->LocalPosition() + Vec3(0, lift, 0));
    part.GetTransform()->SetLocalScale(pattern.GetTransform()->LocalScale());
}

}  // namespace

void LevelWord::SetData(std::vector<Lyric> characters, Vec3 localPosition, const Ref<LevelWord>& pattern) {
    wordTemplate = pattern;
    Datas = std::move(characters);
    whenSettled = nullptr;
    leState->DestroyAction = {this, &LevelWord::Settle};
    GetTransform()->SetLocalPosition(localPosition);
    ReplaceLabel(wordText, pattern->wordText, Datas.back().Context);
    ShowCount();
    InitWord();
}

void LevelWord::ChangeState(WordState newState) {
    if (_state == WordState::Destroy || _state == WordState::Destroy_1 || newState == _state) return;
    if (newState == WordState::Tip_Magnifier && _state != WordState::Normal) return;
    EnterState(newState);
}

// A call during a change stops the waiting routine, so the earlier callback is joined with the new
// one and both run at the next Settle. With three characters and two quick calls, one is left, and
// ChangeWord shows it once.
void LevelWord::Destroy(Action settled) {
    whenSettled = Both(whenSettled, std::move(settled));
    if (!Datas.empty()) Datas.pop_back();
    changing.Stop();
    if (Datas.empty()) {
        for (const Ref<SceneObject>& slab : underlays) slab->SetActive(false);
        EnterState(WordState::Destroy);
    } else {
        EnterState(WordState::Destroy_1);
        changing = StartRoutine(ChangeWord());
    }
}

void LevelWord::ReleaseLabels() {
    // Animations end before the labels go back, since a running tween would still move or tint a
    // label that the pool may hand out again.
    leState->Clear();
    leState->wordText = leState->wordLevelText = nullptr;
    Discard(std::exchange(wordLevelText, nullptr));
    Discard(std::exchange(wordText, nullptr));
}

void LevelWord::OnDisable() {
    wordTemplate = nullptr;
    if (leState) leState->Clear();
}

Task<> LevelWord::ChangeWord() {
    co_await WaitFrames(kChangeWordFrames);
    const std::string& next = Datas.back().Context;
    if (wordText->GetText() != next) ReplaceLabel(wordText, wordTemplate->wordText, next);
    ShowCount();
    InitWord();
    Settle();
}

void LevelWord::ReplaceLabel(Ref<TextRenderer>& label, const Ref<TextRenderer>& pattern, const std::string& text) {
    Discard(label);
    label = TextLabelPool::Instance()->GetTextLabelFromPool(pattern, text);
    label->Host().SetName(pattern->Name());
    label->GetTransform()->SetParent(GetTransform(), false);
}

void LevelWord::ShowCount() {
    ReplaceLabel(wordLevelText, wordTemplate->wordLevelText, std::to_string(Datas.size()));
    wordLevelText->Host().SetActive(Datas.size() > 1);
    countBadge->SetActive(Datas.size() > 1);
}

void LevelWord::InitWord() {
    // The stack must not be empty here, or the unsigned subtraction would wrap. Three characters
    // need two slabs; if underlays has that many, the panel and labels rise by 0.14.
    const std::size_t slabs = std::min(Datas.size() - 1, underlays.size());
    for (std::size_t index = 0; index < underlays.size(); ++index) underlays[index]->SetActive(index < slabs);

    const float lift = kSlabHeight * static_cast<float>(slabs);
    PlaceLike(*wordPanel, *wordTemplate->wordPanel, lift);
    PlaceLike(*wordText, *wordTemplate->wordText, lift);
    PlaceLike(*wordLevelText, *wordTemplate->wordLevelText, lift);
    leState->wordText = wordText;
    leState->wordLevelText = wordLevelText;
    EnterState(WordState::Normal);
}

void LevelWord::EnterState(WordState state) {
    _state = state;
    leState->PlayLevelWordAnim(state);
}

void LevelWord::Settle() {
    // The field is emptied before the call, so a callback runs once and may itself queue another
    // through Destroy.
    std::exchange(whenSettled, nullptr)();
}

}  // namespace QuillonApp
