#include <csignal>
#include <cstdlib>
#include <random>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "module/ChildProcess.h"
#include "support/TempFolder.h"

namespace Kiln::Testing {
namespace {

using Json = nlohmann::json;

/// Steps of a save, and of each downloaded bundle, that the kill can precede: the temporary file is whole but not
/// synced, or synced but not yet in place.
constexpr std::array kKillPoints = {"fdatasync", "rename"};
/// The first start of the lyric game syncs and renames some thirty files of its own, and the sandbox syncs its
/// database.
constexpr int kLatestKill = 45;
constexpr double kLongestStart = 120;

int CyclesPerRun() {
    const char* const given = std::getenv("KILN_KILLS");
    return given ? std::atoi(given) : 2;
}

std::uint64_t KillSeed() {
    const char* const given = std::getenv("KILN_KILL_SEED");
    return given ? std::stoull(given) : 1;
}

std::optional<Json> ReadJson(const Path& file) {
    std::string text = Files::Read(file);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    Json value = Json::parse(text, nullptr, false);
    return value.is_discarded() ? std::nullopt : std::optional(std::move(value));
}

/// The desktop host as its own process, driven through its standard input, on the data folder of the test.
class Host {
public:
    /// With a kill point, the process is killed by SIGKILL just before it makes that system call for the nth time.
    Host(const Path& data, std::uint64_t seed, const std::string& killPoint = {}, int nth = 0)
        : process(Command(data, seed, killPoint, nth)) {}

    /// The answer; throws when the process has gone.
    Json Do(const Json& command) { return Json::parse(process.Ask(command.dump())); }

    /// Starts the lyric game and waits until a scene of its own shows. False when it does not within the limit.
    bool EnterLyricGame() {
        Do({{"do", "start"}, {"game", "Quillon"}});
        for (double waited = 0; waited < kLongestStart; waited += 1) {
            Do({{"do", "wait"}, {"seconds", 1}});
            if (Do({{"do", "tree"}}).at("scene") != "GameLobbyScene") return true;
        }
        return false;
    }

    bool Leave() {
        Do({{"do", "close"}});
        return Do({{"do", "wait"}, {"seconds", 30}, {"until", {{"loadState", 3}}}}).at("ok");
    }

    int ErrorLines() { return Do({{"do", "stats"}}).at("errors"); }

    /// Ends the session. The signal that ended the process, if one did.
    std::optional<int> Finish() { return process.Finish(); }

private:
    static std::vector<std::string> Command(const Path& data, std::uint64_t seed, const std::string& killPoint,
                                            int nth) {
        std::vector<std::string> command;
        if (!killPoint.empty()) {
            command = {"strace",
                       "-f",
                       "-qq",
                       "-o",
                       "/dev/null",
                       "-e",
                       "trace=" + killPoint,
                       "-e",
                       fmt::format("inject={}:signal=KILL:when={}", killPoint, nth)};
        }
        const std::vector<std::string> host = {(BuildFolder() / "bin/kiln-host").string(),
                                               "--headless",
                                               "--drive",
                                               "--data",
                                               data.string(),
                                               "--seed",
                                               std::to_string(seed)};
        command.insert(command.end(), host.begin(), host.end());
        return command;
    }

    Bench::ChildProcess process;
};

/// Kills the host at random steps of its file writes, first while it patches the lyric game's packages on a fresh
/// install and then while it saves on one that is installed, and starts it again after each kill.
class KilledHost : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("strace -V > /dev/null 2>&1") != 0) FAIL() << "the kills are made by strace, which is missing";
    }

    /// Plays until the kill, or to the end when the kill point lies beyond what it does. True when it was killed.
    bool PlayUntilKilled(const Path& data, std::uint64_t seed) {
        const std::string point = kKillPoints[random() % kKillPoints.size()];
        const int nth = std::uniform_int_distribution(1, kLatestKill)(random);
        SCOPED_TRACE(fmt::format("killed before {} number {}", point, nth));
        Host host(data, seed, point, nth);
        try {
            if (host.EnterLyricGame()) host.Do({{"do", "wait"}, {"seconds", 5}});
            host.Leave();
        } catch (const std::runtime_error&) {
            // It has gone: the answer was cut off.
        }
        const std::optional<int> ending = host.Finish();
        EXPECT_THAT(ending, testing::AnyOf(std::nullopt, SIGKILL)) << "it ended by itself";
        if (ending == SIGKILL) kills.push_back(fmt::format("{} {}", point, nth));
        return ending == SIGKILL;
    }

    /// What a kill may leave: a record that is whole, or none; and a temporary file, which is never read.
    static void ExpectWholeFiles(const Path& data) {
        for (const Path& file : Files::List(data / "cache", true)) {
            const std::string name = file.filename().string();
            if (name.ends_with(".sav") || name.ends_with(".json")) {
                EXPECT_TRUE(ReadJson(file)) << file << " is torn";
            }
        }
    }

    static std::optional<std::int64_t> SavedDataVersion(const Path& data) {
        const Path file = data / "cache/game/Quillon/1/SaveData/UserData.sav";
        if (!Files::Exists(file)) return std::nullopt;
        const auto saved = ReadJson(file);
        if (!saved) return std::nullopt;
        const Json record = Json::parse(saved->at("Datas").at("UserData").get<std::string>());
        return record.at("TotalDataVersion").get<std::int64_t>();
    }

    /// A fresh start on the same folder reaches the game with no error, keeps what was saved last, and can leave.
    void ExpectAWorkingStart(const Path& data, std::uint64_t seed) {
        ExpectWholeFiles(data);
        const std::optional<std::int64_t> before = SavedDataVersion(data);
        Host host(data, seed);
        ASSERT_TRUE(host.EnterLyricGame()) << "after kills at " << testing::PrintToString(kills);
        host.Do({{"do", "wait"}, {"seconds", 3}});
        EXPECT_EQ(host.ErrorLines(), 0);
        EXPECT_TRUE(host.Leave());
        if (before) EXPECT_GE(SavedDataVersion(data).value_or(-1), *before) << "the last save was lost";
        ExpectNoAbandonedWrites(data);
    }

    /// The start has swept away what the killed writes left.
    static void ExpectNoAbandonedWrites(const Path& data) {
        for (const Path& file : Files::List(data, true)) {
            const bool isModules = !file.string().starts_with((data / "sandbox").string());
            if (isModules) EXPECT_FALSE(file.string().ends_with(".tmp")) << file;
        }
    }

    std::mt19937_64 random{KillSeed()};
    std::vector<std::string> kills;
};

TEST_F(KilledHost, StartsAgainWithTheLastCompletedSave) {
    int killed = 0;
    for (int cycle = 0; cycle < CyclesPerRun(); ++cycle) {
        SCOPED_TRACE(fmt::format("cycle {} of seed {}", cycle, KillSeed()));
        const TempFolder data;
        for (int session = 0; session < 2; ++session) {
            killed += PlayUntilKilled(data.Get(), 2 * cycle + session + 1) ? 1 : 0;
            ExpectAWorkingStart(data.Get(), 2 * cycle + session + 1);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(killed, 0) << "no kill point was reached";
    fmt::print(stderr, "killed before {}\n", fmt::join(kills, ", "));
}

}  // namespace
}  // namespace Kiln::Testing
