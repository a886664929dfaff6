/*
 * Runs the host for a test, drives it and waits for what the module shows. `RestartHost` builds
 * the host and then the driver that acts on it; the other methods need both. The waits end in
 * `ThrowTimeOut`, whose exception carries the scene and its texts. The host's log callback fills
 * two lists under a mutex, which `TakeErrors` and `TakeLog` empty.
 */
#include "support/journey/JourneyTest.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/DriveProtocol.h"

namespace Kiln::Testing {
namespace {

constexpr double kLookPeriod = 0.1;

}  // namespace

JourneyTest::JourneyTest() {
    options.dataFolder = folder.Get();
    options.display = KilnHost::Display::Headless;
    options.driven = true;
    options.virtualClock = true;
    options.seed = 1;
}

void JourneyTest::TearDown() {
    // The driver was built on the host, so it goes first. Errors are taken after the host has
    // gone, so that those logged while it shuts down count too.
    driver.reset();
    host.reset();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "unexpected error lines";
}

void JourneyTest::RestartHost() {
    driver.reset();
    // `emplace` destroys the old host before it builds the new one, so the two never hold the data
    // folder at once.
    host.emplace(options, [this](kiln_log_level level, const char* text) {
        const std::scoped_lock lock(logMutex);
        lines.emplace_back(text);
        // An error goes into both lists, so `TakeLog` does not keep it from failing the test.
        if (level >= KILN_LOG_ERROR) errors.emplace_back(text);
    });
    driver.emplace(*host, false);
}

KilnHost::Json JourneyTest::Do(const std::string& line) {
    KilnHost::Json answer = KilnHost::ExecuteDriveLine(*driver, line);
    if (!answer.at("ok")) throw std::runtime_error(line + " gave " + answer.dump());
    return answer;
}

void JourneyTest::EnterGame(const KilnHost::Launch& launch) {
    driver->Start(launch);
    // Any scene but the lobby ends this wait, so a test that needs a certain one must await it as
    // well.
    Await(launch.game + " to load", [&] { return driver->Scene() != "GameLobbyScene"; });
}

void JourneyTest::LeaveGame() {
    driver->Close();
    AwaitLoadState(3);
}

void JourneyTest::AwaitLoadState(int state, double limit) {
    Await(fmt::format("load state {}", state), [&] { return driver->LoadState() == state; }, limit);
}

std::vector<std::string> JourneyTest::TakeRequestPaths(const std::string& part) {
    std::vector<std::string> paths;
    for (const KilnSandbox::LoggedRequest& request : Sandbox().TakeRequests()) {
        // The requests without `part` have been taken too, and a later call will not return them.
        // An empty `part` matches every path.
        if (request.path.find(part) != std::string::npos) paths.push_back(request.path);
    }
    return paths;
}

void JourneyTest::AwaitVisible(const std::string& name, double limit) {
    AwaitOnScreen(name + " to show", [&] { return IsVisible(name); }, limit);
}

void JourneyTest::AwaitGone(const std::string& name, double limit) {
    AwaitOnScreen(name + " to go", [&] { return !IsVisible(name); }, limit);
}

void JourneyTest::AwaitScene(const std::string& name, double limit) {
    Await("the scene " + name, [&] { return driver->Scene() == name; }, limit);
}

void JourneyTest::Await(const std::string& what, const std::function<bool()>& done, double limit) {
    if (!driver->WaitUntil(done, limit)) ThrowTimeOut(what);
}

void JourneyTest::AwaitOnScreen(const std::string& what, const std::function<bool()>& done, double limit) {
    // `done` is asked before the time is checked, so a change during the last wait still counts.
    // With a limit of 30 seconds and a look each 0.1, that is about 300 looks.
    for (const double end = host->Now() + limit; !done(); driver->Wait(kLookPeriod)) {
        if (host->Now() >= end) ThrowTimeOut(what);
    }
}

void JourneyTest::ThrowTimeOut(const std::string& what) {
    std::string message = fmt::format("waited in vain for {}; scene {} shows these texts:", what, driver->Scene());
    for (const KilnHost::ScreenObject& object : driver->Tree()) {
        if (!object.text.empty()) message += fmt::format("\n  {}: {}", object.path, object.text);
    }
    throw std::runtime_error(message);
}

KilnHost::Picture JourneyTest::Shot(const std::string& name) {
    KilnHost::Picture picture = driver->Shot();
    picture.SavePng(BuildFolder() / "shots" / (name + ".png"));
    return picture;
}

int JourneyTest::Counter(const std::string& name) {
    return host->Inspect(false).at("counters").at(name);
}

std::vector<std::string> JourneyTest::TakeErrors() {
    const std::scoped_lock lock(logMutex);
    return std::exchange(errors, {});
}

std::vector<std::string> JourneyTest::TakeLog() {
    const std::scoped_lock lock(logMutex);
    return std::exchange(lines, {});
}

}  // namespace Kiln::Testing
