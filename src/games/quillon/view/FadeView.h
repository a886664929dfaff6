#pragma once

#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

/// The page "public"/"fade_mask". It starts opaque; "enter" clears it to show the level, and "exit" covers the screen.
class FadeView : public ViewBevhaviour {
public:
    void OnCreate() override;
    void Play(bool enter, Action call = nullptr);

private:
    Ref<UiTransition> enterTrans;
    Ref<UiTransition> exitTrans;
    Ref<UiImage> maskImg;
};

}  // namespace QuillonApp
