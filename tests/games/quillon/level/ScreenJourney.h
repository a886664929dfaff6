/*
 * Adds to LevelJourney the steps that tests of pages and popups share: tap a button, wait for what
 * it opens, take a picture, make a server path fail and start the game again. Open is a tap
 * followed by Reach, so a test can go on with the new popup at once.
 */
#pragma once

#include "games/quillon/data/GameDataEx.h"
#include "support/lyric/LevelJourney.h"

namespace QuillonApp::Testing {

/// Goes through the start page and the popups by pointer.
class ScreenJourney : public LevelJourney {
protected:
    static constexpr const char* kCloseButton = "panel/btn_close";

    static std::int64_t Owned(ItemTypeEnum type) { return GameDataEx::GetItemsCountByType(Player().GameData, type); }
    static std::int64_t Acorns() { return Player().BaseData.AcornN; }
    static std::int64_t Power() { return Player().BaseData.PowerN; }

    /// Until it is there and has eased in.
    void Reach(const std::string& name, const std::string& shot = {}) {
        AwaitVisible(name, 10);
        driver->Wait(1.2);
        if (!shot.empty()) Shot("quillon_screen_" + shot);
    }

    void Open(const std::string& button, const std::string& name, const std::string& shot = {}) {
        driver->Tap(button);
        Reach(name, shot);
    }

    // Leaves times empty, so the fault stays until the path is given another; the tests lift it
    // with FaultKind::None. A fault for a set number of requests goes to SetFault directly.
    void Fault(const std::string& path, KilnSandbox::FaultKind kind, std::optional<double> value = std::nullopt) {
        Sandbox().SetFault({.path = path, .kind = kind, .times = std::nullopt, .value = value});
    }

    void Restart() {
        LeaveGame();
        Relaunch();
    }
};

}  // namespace QuillonApp::Testing
