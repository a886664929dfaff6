#pragma once

#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct GamePausePopupData : PopupData {
    GamePausePopupData();
};

/// Holds the level while it is open.
class GamePausePopup : public SubPopupBaseView {
public:
    void OnCreate() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;
    void Close(bool isClickX, bool isClearAll) override;

private:
    void AskToExit();
};

}  // namespace QuillonApp
