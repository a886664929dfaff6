#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "host/Driver.h"
#include "sandbox/Sandbox.h"
#include "support/TempFolder.h"

namespace Kiln::Testing {

/// The whole module inside the desktop host, with the sandbox, on the virtual clock. The module is linked statically,
/// so a test may also reach into it between frames. An error line not taken with `TakeErrors` fails the test.
class JourneyTest : public testing::Test {
protected:
    /// Change `options` in a constructor, or before `RestartHost`.
    JourneyTest();
    void SetUp() override { RestartHost(); }
    void TearDown() override;

    /// As when the app and its servers are stopped and started again: the data folder stays.
    void RestartHost();

    /// One line of the drive protocol, which must succeed.
    KilnHost::Json Do(const std::string& line);

    /// Starts the game, and waits until its first scene has taken the lobby's place.
    void EnterGame(const KilnHost::Launch& launch);

    /// Closes it as the host would, and waits until the module reports that the lobby is back.
    void LeaveGame();
    void AwaitLoadState(int state, double limit = 30);

    /// The paths of the requests that have reached the sandbox since they were last taken, as far as they hold `part`.
    std::vector<std::string> TakeRequestPaths(const std::string& part = {});

    /// These throw, naming what is on the screen, when `limit` seconds pass first.
    void AwaitVisible(const std::string& name, double limit = 30);
    void AwaitGone(const std::string& name, double limit = 30);
    void AwaitScene(const std::string& name, double limit = 30);
    void Await(const std::string& what, const std::function<bool()>& done, double limit = 30);

    bool IsVisible(const std::string& name) { return driver->Find(name).has_value(); }
    std::string TextOf(const std::string& name) { return driver->Require(name).text; }

    /// Also writes build/<preset>/shots/<name>.png, for a person to look at.
    KilnHost::Picture Shot(const std::string& name);

    /// "sceneObjects", "uiObjects", "nodes", "textures" or "programs" (compiled for drawing).
    int Counter(const std::string& name);

    KilnSandbox::Sandbox& Sandbox() { return *host->GetSandbox(); }

    /// The error and exception lines, or all lines, since they were last taken.
    std::vector<std::string> TakeErrors();
    std::vector<std::string> TakeLog();

    TempFolder folder;
    KilnHost::Options options;

private:
    /// Looking at the screen costs more than a frame, so it is done a few times a second.
    void AwaitOnScreen(const std::string& what, const std::function<bool()>& done, double limit);
    [[noreturn]] void ThrowTimeOut(const std::string& what);

    std::mutex logMutex;
    std::vector<std::string> errors;
    std::vector<std::string> lines;

protected:
    std::optional<KilnHost::Host> host;
    std::optional<KilnHost::Driver> driver;
};

}  // namespace Kiln::Testing
