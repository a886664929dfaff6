#pragma once

#include "games/quillon/startup/StartupChain.h"

namespace QuillonApp {

/// The host's extra text of a launch.
struct GameEnterExtra {
    std::int64_t postcardId = 0;
};
BOOST_DESCRIBE_STRUCT(GameEnterExtra, (), (postcardId))

/// The whole of the game's first scene: prepares the launch behind the lobby's loading window, follows the start-up
/// chain, and enters the start page or a guide level. The window closes when this scene ends.
class Initialize final : public Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InGameResourcesInitHandler(const InGameResourcesInitEvent& event);
    void EnterGameScene();

    InGameResourcesInitializedStatus status = InGameResourcesInitializedStatus::None;
    /// The host may close the game before this scene's first frame.
    Liveness launch;
};

}  // namespace QuillonApp
