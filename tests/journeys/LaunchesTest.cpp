#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "platform/base/FrameLoop.h"
#include "platform/base/Object.h"
#include "support/journey/JourneyTest.h"

namespace Kiln::Testing {
namespace {

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kLaunches = 60;
#else
constexpr int kLaunches = 200;
#endif
/// The first launches of each game fill caches that last for the process.
constexpr int kWarmLaunches = 10;

/// What the process holds while the lobby is shown; none of it may grow with launches once the caches are warm.
struct Holdings {
    /// No game may change these, not even the first time: the objects belong to the lobby or to one launch, the
    /// lobby's own frame rate keeps it from draining the battery while it waits, and it compiles only what it draws.
    auto Lobby() const { return std::tuple(sceneObjects, uiObjects, nodes, frameRate, programs); }
    /// The module's caches may add to these in the first launches.
    auto Objects() const { return std::tuple(textures, objects); }

    int sceneObjects = 0;
    int uiObjects = 0;
    int nodes = 0;
    int frameRate = 0;
    int programs = 0;
    int textures = 0;
    std::size_t objects = 0;
    /// The network library closes idle connections by the real clock, so these may fall.
    int threads = 0;
    /// Files and pipes, which no launch may leave open once the caches are warm.
    int openFiles = 0;
    /// The connections that the network library keeps by the real clock, both ends of those to the sandbox: a launch
    /// may find one closed that the warm launch had kept, or one still open that it had closed, but none may pile up.
    int sockets = 0;
};

/// So many more sockets than once warm are the real clock's: a launch that left one open would pile up far more.
constexpr int kSocketsOfTheClock = 8;

int EntriesIn(const std::filesystem::path& folder) {
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

bool IsSocket(const std::filesystem::path& link) {
    std::error_code error;
    return std::filesystem::read_symlink(link, error).string().starts_with("socket:");
}

/// The open files of the process, of one kind.
int OpenFiles(bool sockets) {
    return static_cast<int>(std::ranges::count_if(
        std::filesystem::directory_iterator("/proc/self/fd"),
        [&](const std::filesystem::directory_entry& entry) { return IsSocket(entry) == sockets; }));
}

/// What the process's open files are, as the system names them: paths, and sockets and pipes by kind.
std::string OpenFileNames() {
    std::map<std::string, int> counts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::string name = std::filesystem::read_symlink(entry.path(), error).string();
        counts[name.substr(0, name.find(":["))] += 1;
    }
    std::string names;
    for (const auto& [name, count] : counts) names += fmt::format("{} x{}; ", name, count);
    return names;
}

class Launches : public JourneyTest {
protected:
    struct Game {
        const char* name;
        /// Shows once the first scene is ready for a player.
        const char* firstSight;
        void (Launches::*play)();
    };

    void PlayLyrics() { driver->Drag({{375, 900}, {480, 900}, {480, 1000}, {270, 1000}}, 1); }
    void PlayViewer() { driver->Tap("lower_teeth.004"); }
    /// Stakes on a pair, unless the period is near its end, when the table takes nothing and the host asks nothing.
    void PlayCards() {
        driver->Wait(1);
        driver->Tap("Ya_pair");
        driver->Wait(0.5);
        if (driver->Phone().GetOverlays().Front()) driver->Answer(true, 100);
    }

    void LaunchAndReturn(const Game& game) {
        EnterGame({.game = game.name});
        AwaitVisible(game.firstSight, 60);
        (this->*game.play)();
        driver->Wait(1);
        driver->Shot();  // so that the game's textures are drawn, and not only made
        LeaveGame();
        driver->Wait(1);
    }

    Holdings Held() {
        return {.sceneObjects = Counter("sceneObjects"),
                .uiObjects = Counter("uiObjects"),
                .nodes = Counter("nodes"),
                .frameRate = FrameLoop::TargetFrameRate(),
                .programs = Counter("programs"),
                .textures = Counter("textures"),
                .objects = ObjectTable::Count(),
                .threads = EntriesIn("/proc/self/task"),
                .openFiles = OpenFiles(false),
                .sockets = OpenFiles(true)};
    }

    static constexpr Game kGames[] = {{"Quillon", "problem_lyric_1", &Launches::PlayLyrics},
                                      {"Orvik", "lower_teeth.001", &Launches::PlayViewer},
                                      {"Zambo", "Ya_pair", &Launches::PlayCards}};
};

TEST_F(Launches, EachGameEntersAgainAndAgainAndLeavesNothingBehind) {
    std::optional<Holdings> first;
    std::optional<Holdings> warm;
    std::string warmFiles;
    for (int launch = 1; launch <= kLaunches; ++launch) {
        const Game& game = kGames[(launch - 1) % std::size(kGames)];
        SCOPED_TRACE(fmt::format("launch {}, {}", launch, game.name));
        ASSERT_NO_THROW(LaunchAndReturn(game));
        host->TakeCalls();  // they are kept for the test until it takes them
        Sandbox().TakeRequests();
        const Holdings held = Held();
        if (!first) first = held;
        if (launch == kWarmLaunches) {
            warm = held;
            warmFiles = OpenFileNames();
        }
        ASSERT_EQ(held.Lobby(), first->Lobby()) << "scene objects, UI objects, nodes, frame rate and programs";
        if (!warm) continue;
        ASSERT_EQ(held.Objects(), warm->Objects()) << "textures and objects";
        ASSERT_LE(held.threads, warm->threads);
        ASSERT_LE(held.openFiles, warm->openFiles) << "now " << OpenFileNames() << "once warm " << warmFiles;
        ASSERT_LE(held.sockets, warm->sockets + kSocketsOfTheClock)
            << "now " << OpenFileNames() << "once warm " << warmFiles;
    }
}

/// The close cover stays up for as long as a game's return asks (0.6 s, and none for the viewer); the return adds only
/// its own few frames, however slowly the idle lobby draws.
TEST_F(Launches, TheLobbyIsBackWithinTheTimeThatTheGamesCoverAsks) {
    const std::pair<Game, double> longestReturns[] = {{kGames[0], 0.7}, {kGames[1], 0.1}, {kGames[2], 0.7}};
    for (const auto& [game, longest] : longestReturns) {
        SCOPED_TRACE(game.name);
        EnterGame({.game = game.name});
        AwaitVisible(game.firstSight, 60);
        driver->Wait(1);
        const double closed = host->Now();
        LeaveGame();
        EXPECT_LE(host->Now() - closed, longest);
        driver->Wait(1);
    }
}

}  // namespace
}  // namespace Kiln::Testing
