/*
 * Times the lobby's way into a game and back, on a headless host steered by a driver. One trip
 * with a cold cache comes first, then the medians of three warm trips for each of the two kinds of
 * collection. Waits between the steps stay outside the timings.
 */
#include <cstdlib>

#include "host/Driver.h"
#include "lobby/launch/LobbyAppManager.h"
#include "support/Report.h"

namespace {

using namespace Kiln::Bench;

constexpr int kRuns = 3;
constexpr double kFixedWaits = 1.15;  // Three pauses for each of two packages, and the bar's last run.
constexpr double kPatience = 60;

struct Trip {
    double launch;
    double back;
};

Trip RoundTrip(KilnHost::Driver& driver, bool collectsDeeply) {
    const auto await = [&](const std::function<bool()>& done) {
        // A state that is not reached within 60 seconds ends the benchmark instead of giving a
        // figure.
        if (!driver.WaitUntil(done, kPatience)) throw std::runtime_error("the lobby did not get there");
    };
    driver.Wait(1);
    const double launch = SecondsOf([&] {
        driver.Start({.game = "TarvoMatch"});
        await([&] { return driver.Scene() == "TarvoMatchScene"; });
    });
    driver.Wait(0.5);

    // The kind of collection goes by the row of the game that is left.
    using AssetsLobbyCoreApp::EnumGameCode;
    // Set after the launch and before the close, so it affects only the way back.
    AssetsLobbyCoreApp::LobbyAppManager::Instance()->CurBridgeInfo->EnumGameCode =
        collectsDeeply ? EnumGameCode::Quillon : EnumGameCode::TarvoMatch;
    const double back = SecondsOf([&] {
        driver.Phone().Push("endCurrentGame", {{"name", ""}});
        await([&] { return driver.LoadState() == 3; });
    });
    return {launch, back};
}

Trip MedianTrip(KilnHost::Driver& driver, bool collectsDeeply) {
    std::vector<double> launches;
    std::vector<double> returns;
    for (int run = 0; run < kRuns; ++run) {
        const Trip trip = RoundTrip(driver, collectsDeeply);
        launches.push_back(trip.launch);
        returns.push_back(trip.back);
    }
    std::ranges::sort(launches);
    std::ranges::sort(returns);
    // The two lists are sorted apart, so the launch and the return may come from different trips.
    return {launches[kRuns / 2], returns[kRuns / 2]};
}

void Measure(const std::filesystem::path& dataFolder) {
    KilnHost::Host host({.dataFolder = dataFolder, .display = KilnHost::Display::Headless, .driven = true});
    KilnHost::Driver driver(host);
    // Has to be the first trip, since it fills the cache that the later ones find warm.
    Figure("Lobby: start command to scene, cold cache", RoundTrip(driver, false).launch, "s");
    const Trip plain = MedianTrip(driver, false);
    // A bound of 2 against 1.15 s of fixed waits allows 2.3 s.
    AtMost("Lobby: start command to scene, warm cache, against the fixed waits", plain.launch / kFixedWaits, 2);
    AtMost("Lobby: close to load state 3", plain.back, 1.4, "s");
    AtMost("Lobby: close to load state 3, with the deep collection", MedianTrip(driver, true).back, 2.6, "s");
}

}  // namespace

int main() {
    std::string folder = std::filesystem::temp_directory_path() / "kiln-bench-XXXXXX";
    // Replaces the X's in the string itself, so the folder then holds the real name.
    if (!mkdtemp(folder.data())) return EXIT_FAILURE;
    // The host is gone when this returns, before its data folder is removed.
    Measure(folder);
    std::filesystem::remove_all(folder);
}
