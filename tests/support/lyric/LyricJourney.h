#pragma once

#include "games/quillon/data/GameDataHander.h"
#include "support/journey/JourneyTest.h"

namespace KilnSandbox {
class LyricGame;
}

namespace Kiln::Testing {

/// Where a player of the lyric puzzle stands.
struct PlayerState {
    QuillonApp::UserData ToUserData() const;

    QuillonApp::StyleType style = QuillonApp::StyleType::T_90;
    int level = 4;  ///< The first three of the default style are guide levels, which skip the start page.
    int acorns = 0;
    int power = 30;
    QuillonApp::ItemCounts items{};
    bool newbieGuideDone = true;
    bool propGuidesDone = true;
    bool postcardGuideDone = true;
};

/// Journeys through the lyric puzzle. Once it runs, `QuillonApp::Player()` and the other singletons are at hand.
class LyricJourney : public JourneyTest {
protected:
    static constexpr const char* kUserDataPath = "/v2/api/game/user/data";

    /// Starts the game for a player in that state, and waits until "Start" or "Game" has had its first frames.
    void Launch(const PlayerState& player, KilnHost::Launch launch = {});
    /// Likewise, with whatever the device and the server hold; for a new player that is level 1.
    void Relaunch(KilnHost::Launch launch = {});
    /// Only waits.
    void AwaitEntry();

    /// Replaces the server's copy of the record. The device's own still wins unless its `TotalDataVersion` is lower.
    void StoreOnServer(const QuillonApp::UserData& data, std::int64_t user = 1);
    void WithServer(const std::function<void(KilnSandbox::LyricGame&)>& action);

    /// The texts of the toasts that the module has asked the host for since its calls were last taken.
    std::vector<std::string> TakeToasts();
};

}  // namespace Kiln::Testing
