/*
 * Stretches a guide content over the screen when it is created, and closes it in a fixed order.
 */
#include "games/quillon/guides/GuideSubView.h"

#include "games/quillon/guides/GuideView.h"

namespace QuillonApp {

void GuideSubView::OnCreate() {
    View()->MakeFullScreen();
    View()->Center();
}

void GuideSubView::OnDisable() {
    CloseCall = nullptr;
}

// `CloseCall` is emptied before it runs, so one request's call cannot run twice, and it runs while
// the page is still open.
void GuideSubView::Close() {
    std::exchange(CloseCall, nullptr)();
    PageHelper::Ins()->GuideClose();
}

}  // namespace QuillonApp
