/*
 * Fades through two transitions of one mask; `Play` first jumps the opposite one to its end, so
 * that an unfinished fade does not compete with the new one.
 */
#include "games/quillon/view/FadeView.h"

namespace QuillonApp {

void FadeView::OnCreate() {
    View()->MakeFullScreen();
    enterTrans = View()->GetTransition("enter");
    exitTrans = View()->GetTransition("exit");
    maskImg = View()->GetChild<UiImage>("n1");
    maskImg->SetAlpha(1);
}

void FadeView::Play(bool enter, Action call) {
    (enter ? exitTrans : enterTrans)->JumpToEnd(true);
    (enter ? enterTrans : exitTrans)->Play(std::move(call));
}

}  // namespace QuillonApp
