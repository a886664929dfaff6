#pragma once

#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

/// Base of the cells of the home page's lists. A cell lives with its item, which the list reuses for other indices.
class PostcardCell : public Component {
public:
    /// Plays the item's transition "appearAnim" after that long. Ignored while one is due or playing.
    void AppearAnim(Seconds delayAppear);
    bool IsPlayingAnim() const { return isPlayingAnim; }

    void OnDisable() override;

protected:
    Ref<UiComponent> item;

private:
    Ref<UiTransition> appearAnim;
    Routine timeDisposal;
    bool isPlayingAnim = false;
};

/// Shows the child "sendSignEN" or "sendSignCN", by the game's language, when `canPost` is 1, and otherwise neither.
void ShowSendSign(const Ref<UiComponent>& cell, std::int64_t canPost);

}  // namespace QuillonApp
