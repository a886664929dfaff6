#pragma once

#include "games/zambo/game/Records.h"
#include "games/zambo/ui/Panels.h"
#include "platform/engine/canvas/Image.h"

namespace Zambo {

/// One of the three cards. An open card is turned by 180 degrees, so the layout turns its face likewise.
class CardItem final : public Component {
public:
    /// Takes its position in the row, from 0 to 2, and shows its back. May come before its own creation.
    void InitCard(int cardIndex);

    /// An unknown suit or rank leaves the face blank.
    void SetData(PokerSuitType type, int value);

    /// Without animation.
    void SetCardState(bool isOpenState);
    /// Moves forward, then flips.
    void PlayCardForward();
    /// Flips back, then returns.
    void PlayCardBackwardRotate();
    /// Finishes whatever is running at once.
    void StopAllAnimation();

private:
    Vec3 PositionFor(bool isOpen) const;
    void Move(bool toOpen, const Action& onMoved = {});
    Tween Flip(bool toOpen);
    void Turn(float degrees);

    Ref<SceneObject> BackBg;
    Ref<SceneObject> FrontBg;
    Ref<Image> Symbol;
    Ref<Image> Value;

    int m_cardType = 0;
    bool m_isOpenCard = false;
    Tween moving;
    Tween scaling;
    Tween flipping;

    KILN_FIELDS(CardItem, Component, BackBg, FrontBg, Symbol, Value)
};

}  // namespace Zambo
