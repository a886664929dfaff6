#pragma once

#include "games/quillon/view/ViewImpl.h"

namespace QuillonApp {

/// Shows the start page for as long as the scene "Start" lasts.
class StartManager final : public Component {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Ref<ViewImpl> view;
};

}  // namespace QuillonApp
