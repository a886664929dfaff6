#pragma once

#include "games/quillon/popups/SettingSwitches.h"

namespace QuillonApp {

struct GamePausePopupData : PopupData {
    GamePausePopupData();
};

/// Holds the level while it is open.
class GamePausePopup final : public SettingSwitches {
public:
    void OnCreate() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;
    void Close(bool isClickX = false, bool isClearAll = false) override;

private:
    void AskToExit();
};

}  // namespace QuillonApp
