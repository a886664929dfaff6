/*
 * Plays one animation per tile state on the panel, its labels and a burst of small decorations.
 * PlayLevelWordAnim first kills the tweens collected in preTweener, then the method for the new
 * state resets the pose, dresses the tile and starts its own tweens through Track. A vanishing
 * tile reports back through DestroyAction when its burst is over; the other states report nothing.
 * The labels are replaced from outside, so they must be current before a state is played.
 */
#include "games/quillon/board/LevelWordState.h"

namespace QuillonApp {
namespace {

constexpr Seconds kGlowTime = 0.5;
constexpr Seconds kShakeTime = 0.06;
constexpr float kShakeAngle = -20;
constexpr float kMagnifiedScale = 1.4f;
constexpr Seconds kGrowTime = 0.25;
constexpr Seconds kQuickTime = 0.16;
constexpr Seconds kScatterTime = 0.8;
constexpr float kBurstScale = 1.5f;
constexpr float kFadedBurstScale = 0.2f;

void ResetLocalRotScale(const Ref<Transform>& transform) {
    if (!transform) return;
    transform->SetLocalRotation(kNoRotation);
    transform->SetLocalScale(Vec3(1));
}

void ResetLocalRotPosition(const Ref<Transform>& transform) {
    if (!transform) return;
    transform->SetLocalRotation(kNoRotation);
    transform->SetLocalPosition(Vec3(0));
}

Tween Linear(const Tween& tween) {
    return tween.SetEase(Ease::Linear);
}

}  // namespace

void LevelWordState::PlayLevelWordAnim(WordState state) {
    Clear();
    switch (state) {
        case WordState::None: return;
        case WordState::Normal: return PlayNormal();
        case WordState::Tip: return PlayTip();
        case WordState::Selected: ResetPose(); return Dress(selectSprite, whiteColor);
        case WordState::Destroy: return PlayVanish();
        case WordState::Tip_Magnifier: return PlayMagnified();
        case WordState::WordUnSelected: return PlayShake();
        case WordState::Destroy_1: return PlayCharacterChange();
    }
}

// The list is swapped out first, so it is already empty while the old tweens are being killed.
void LevelWordState::Clear() {
    for (const Tween& tween : std::exchange(preTweener, {})) tween.Kill();
}

void LevelWordState::PlayNormal() {
    ResetPose();
    Dress(normalSprite, baseColor);
}

void LevelWordState::PlayTip() {
    PlayNormal();
    wordPanelTipBg->Host().SetActive(true);
    // The glow starts from transparent and swings between 0 and 1 without end, half a second each
    // way. It stops when Clear kills it, and ResetPose then hides the background.
    wordPanelTipBg->SetColor(wordPanelTipBg->GetColor().WithAlpha(0));
    Track(Tween::Fade(wordPanelTipBg, 1, kGlowTime).SetLoops(-1, LoopKind::Yoyo));
}

void LevelWordState::PlayShake() {
    ResetPose();
    // Not tracked: the first tile settles before its shake is over.
    const auto turn = [this](float share) {
        for (const Ref<Transform>& part : Face()) part->SetLocalEulerAngles({0, 0, kShakeAngle * share});
    };
    // Two loops of 0.06 seconds turn the face to -20 degrees and back, so it ends upright after
    // 0.12 seconds.
    Linear(Tween::Progress(this, kShakeTime, turn)).SetLoops(2, LoopKind::Yoyo);
}

// Each part grows to 1.4 in 0.25 seconds and returns to 1 in 0.16. The yellow panel is put on at
// the turning point, once per part, which does no more than repeat the same dress.
void LevelWordState::PlayMagnified() {
    PlayNormal();
    for (const Ref<Transform>& part : Face()) {
        Track(Tween::Sequence(part)
                  .Append(Linear(Tween::Scale(part, kMagnifiedScale, kGrowTime)))
                  .AppendCallback({this, [this] { Dress(yellowSprite, baseColor); }})
                  .Append(Linear(Tween::Scale(part, 1.0f, kQuickTime))));
    }
}

void LevelWordState::PlayVanish() {
    ResetPose();
    wordText->SetColor(whiteColor);
    for (const Ref<Transform>& part : Face()) Track(Tween::Scale(part, 0.0f, kGrowTime));
    // The burst grows for 0.25 seconds and shrinks for 0.55, which matches the 0.8 seconds that
    // the decorations travel. The host is switched off before DestroyAction, so whoever is told
    // finds it inactive.
    Burst(0.1f, kGrowTime, kScatterTime - kGrowTime, {this, [this] {
                                                          effice->Host().SetActive(false);
                                                          Host().SetActive(false);
                                                          DestroyAction();
                                                      }});
}

// The old look stays for 0.16 seconds before the normal one and the burst appear. LevelWord enters
// Normal after its 20 frames, and that kills whatever is left of this animation.
void LevelWordState::PlayCharacterChange() {
    ResetPose();
    Track(Tween::Sequence(this).AppendInterval(kQuickTime).OnComplete({this, [this] {
                                                                           Dress(normalSprite, baseColor);
                                                                           Burst(kFadedBurstScale, kQuickTime, 0.46,
                                                                                 {});
                                                                       }}));
}

// A label may be null here, as after ReleaseLabels, and is then left out; the panel must exist.
std::vector<Ref<Transform>> LevelWordState::Face() const {
    std::vector<Ref<Transform>> parts{wordPanel->GetTransform()};
    for (const Ref<TextRenderer>& label : {wordText, wordLevelText}) {
        if (label) parts.push_back(label->GetTransform());
    }
    return parts;
}

// A killed tween leaves its part half turned or half scaled, so each state starts from here.
// Positions are left alone, because LevelWord has raised the parts by the height of the slabs.
void LevelWordState::ResetPose() {
    ResetLocalRotScale(GetTransform());
    for (const Ref<Transform>& part : Face()) ResetLocalRotScale(part);
    effice->Host().SetActive(false);
    wordPanelTipBg->Host().SetActive(false);
}

// Unlike Face, this needs both labels to be set.
void LevelWordState::Dress(const Ref<Sprite>& panel, Color ink) {
    wordPanel->SetSprite(panel);
    wordText->SetColor(ink);
    wordLevelText->SetColor(ink);
}

void LevelWordState::Burst(float fromScale, Seconds growing, Seconds shrinking, Action done) {
    Scatter(star_yellow, {0.275f, 0.249f}, -80);
    Scatter(flower_cyan, {-0.339f, -0.339f}, 80);
    Scatter(flower_orange, {0.332f, -0.338f}, -80);
    Scatter(star_cyan, {-0.241f, 0.252f}, 80);
    Scatter(flower_yellow, {0, -0.335f}, -80);

    // The starting scale is set before the group is shown, so it does not appear for a moment in
    // the size that the last burst left.
    effice->SetLocalScale(Vec3(fromScale));
    effice->Host().SetActive(true);
    Track(Tween::Sequence(this)
              .Append(Linear(Tween::Scale(effice, kBurstScale, growing)))
              .Append(Linear(Tween::Scale(effice, kFadedBurstScale, shrinking)))
              .OnComplete(std::move(done)));
}

// Each piece goes back to the centre without rotation, then drifts to its offset while it fades in
// for 0.25 seconds and out for 0.55.
void LevelWordState::Scatter(const Ref<SpriteRenderer>& decoration, Vec2 offset, float angle) {
    const Ref<Transform> transform = decoration->GetTransform();
    ResetLocalRotPosition(transform);
    Track(Tween::Move(transform, Vec3(offset, 0), kScatterTime));
    Track(Tween::Rotate(transform, {0, 0, angle}, kScatterTime));
    Track(Tween::Sequence(decoration)
              .Append(Linear(Tween::Fade(decoration, 1, kGrowTime)))
              .Append(Linear(Tween::Fade(decoration, 0, kScatterTime - kGrowTime))));
}

Tween LevelWordState::Track(const Tween& tween) {
    // This sets the ease of the outer tween, so callers wrap the steps inside a sequence in Linear
    // themselves.
    return preTweener.emplace_back(Linear(tween));
}

}  // namespace QuillonApp
