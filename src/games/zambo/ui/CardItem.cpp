/*
 * Animates one card between a resting pose with its back up and a larger, open pose with its face
 * up. Opening moves the card and then flips it; closing flips first and then moves, each step
 * being started by the completion of the one before. `m_isOpenCard` changes when a flip ends, and
 * the play methods consult it to skip what is already done.
 */
#include "games/zambo/ui/CardItem.h"

#include "games/zambo/ui/ResCacher.h"

namespace Zambo {
namespace {

/// The middle card's height and the distance between neighbours.
struct RowPose {
    float y;
    float spacing;
    float scale;
};
constexpr RowPose kRest{.y = 18.9f, .spacing = 182, .scale = 1};
constexpr RowPose kOpen{.y = -106, .spacing = 214, .scale = 1.35f};

constexpr float kOpenAngle = 180;
constexpr Seconds kMoveTime = 0.264;
constexpr Seconds kFlipDelay = 0.231;
constexpr Seconds kFlipTime = 0.33;

const RowPose& PoseFor(bool isOpen) {
    return isOpen ? kOpen : kRest;
}

void ShowOrHide(Image& image, const Ref<Sprite>& sprite) {
    image.SetSprite(sprite);
    image.Host().SetActive(static_cast<bool>(sprite));
}

}  // namespace

void CardItem::InitCard(int cardIndex) {
    BindPart(*this, BackBg, "BackBg");
    BindPart(*this, FrontBg, "FrontBg");
    BindPart(*this, Symbol, "FrontBg/Symbol");
    BindPart(*this, Value, "FrontBg/Value");
    // Set before the pose, since `PositionFor` derives the card's place from it.
    m_cardType = cardIndex;
    SetCardState(false);
}

void CardItem::SetData(PokerSuitType type, int value) {
    const auto pictures = ResCacher::Ins();
    const Ref<Sprite> rank = pictures->RankSprite(type, value);
    ShowOrHide(*Value, rank);
    // The suit depends on the rank's picture too, so a card without a rank does not show a lone
    // suit.
    ShowOrHide(*Symbol, rank ? pictures->SuitSprite(type) : nullptr);
}

void CardItem::SetCardState(bool isOpenState) {
    // Comes first, because completing an animation can itself change the pose and `m_isOpenCard`.
    StopAllAnimation();
    m_isOpenCard = isOpenState;
    Turn(isOpenState ? kOpenAngle : 0);
    GetTransform()->SetLocalPosition(PositionFor(isOpenState));
    GetTransform()->SetLocalScale(Vec3(PoseFor(isOpenState).scale));
}

void CardItem::PlayCardForward() {
    Move(true, {this, [this] {
                    if (m_isOpenCard) return;
                    // The whole opening takes 0.264 + 0.231 + 0.33 = 0.825 seconds, and the card
                    // counts as open only at its end.
                    flipping = Flip(true).SetDelay(kFlipDelay).OnComplete([this] { m_isOpenCard = true; });
                }});
}

void CardItem::PlayCardBackwardRotate() {
    if (!m_isOpenCard || flipping) return;
    flipping = Flip(false).OnComplete([this] {
        Move(false);
        m_isOpenCard = false;
    });
}

/// Finishing a move may start a flip, and finishing a flip a move.
void CardItem::StopAllAnimation() {
    moving.Complete();
    flipping.Complete();
    // Completing a backward flip has just started the return move, which this finishes. Scaling
    // comes last because that move starts it as well.
    moving.Complete();
    scaling.Complete();
}

Vec3 CardItem::PositionFor(bool isOpen) const {
    const RowPose& pose = PoseFor(isOpen);
    // Index 1 is the centre: at rest the cards lie at x -182, 0 and 182, when open at -214, 0 and
    // 214.
    return {static_cast<float>(m_cardType - 1) * pose.spacing, pose.y, 0};
}

void CardItem::Move(bool toOpen, const Action& onMoved) {
    const Ref<Transform> card = GetTransform();
    moving.Kill();
    scaling.Kill();
    // A card already in place starts no tween, and `onMoved` does not run then.
    if (card->LocalPosition() != PositionFor(toOpen))
        moving = Linear(Tween::Move(card, PositionFor(toOpen), kMoveTime)).OnComplete(onMoved);
    if (const Vec3 scale(PoseFor(toOpen).scale); card->LocalScale() != scale)
        scaling = Linear(Tween::Scale(card, scale, kMoveTime));
}

Tween CardItem::Flip(bool toOpen) {
    return Linear(Tween::Progress(this, kFlipTime,
                                  [this, toOpen](float done) { Turn(kOpenAngle * (toOpen ? done : 1 - done)); }));
}

void CardItem::Turn(float degrees) {
    GetTransform()->SetLocalEulerAngles({0, degrees, 0});
    // The sides change at 90 degrees, when the card is edge-on. At 0.6 of an opening flip the
    // angle is 108 and the face shows; at 0.6 of a closing one it is 72 and the back shows.
    const bool showsFace = degrees >= kOpenAngle / 2;
    BackBg->SetActive(!showsFace);
    FrontBg->SetActive(showsFace);
}

}  // namespace Zambo
