// libkiln.so as a user meets it: inside kiln-host, on the real clock, with the servers in another process (this one).

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "games/quillon/data/UserData.h"
#include "host/Options.h"
#include "module/ChildProcess.h"
#include "platform/base/JsonRecord.h"
#include "sandbox/Sandbox.h"
#include "sandbox/services/LyricGame.h"
#include "support/Report.h"

namespace {

using namespace Kiln::Bench;
using Kiln::Json, KilnHost::InstallFolder;
using Path = std::filesystem::path;

constexpr int kStarts = 7;
constexpr double kPatience = 90;
constexpr double kIdleSeconds = 5;

double Median(std::vector<double> samples) {
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

/// The samples that the viewer's camera draws with at the first quality level, "High Fidelity".
constexpr int kViewerSamples = 4;

class Floor : public ChildProcess {
public:
    Floor() : ChildProcess({InstallFolder() / "bin/kiln-floor"}) {}
    /// Drawn as the viewer's camera draws, with `samples` to a pixel.
    explicit Floor(int samples)
        : ChildProcess({InstallFolder() / "bin/kiln-floor", "--samples", std::to_string(samples)}) {}

    double MedianMs(int frames = 61) { return std::stod(Ask(std::to_string(frames))); }
};

struct Floors {
    Floor plain;
    Floor multisampled{kViewerSamples};
};

class Host : public ChildProcess {
public:
    /// On the real clock, with the servers in `settings`.
    Host(const Path& data, const Path& settings) : Host({"--real-time", "--data", data, "--settings", settings}) {}
    /// Headless and driven; on the virtual clock, with the servers inside, unless `options` say otherwise.
    explicit Host(std::vector<std::string> options) : ChildProcess(Command(std::move(options))) {}

    Json Do(const char* action, Json command = Json::object()) {
        command["do"] = action;
        Json answer = Json::parse(Ask(command.dump()));
        if (answer.at("ok") != true) throw std::runtime_error(command.dump() + ": " + answer.value("error", ""));
        return answer;
    }

    void Wait(double seconds) { Do("wait", {{"seconds", seconds}}); }
    void Await(const char* kind, Json what) { Do("wait", {{"seconds", kPatience}, {"until", {{kind, what}}}}); }

    void Tap(const char* name, double thenWait) {
        Do("tap", {{"on", name}});
        Wait(thenWait);
    }

    void DragAbout(double seconds) {
        Do("drag", {{"through", {{375, 900}, {480, 900}, {480, 1000}, {270, 1000}, {375, 900}}}, {"seconds", seconds}});
    }

    void Leave() {
        Do("close");
        Await("loadState", 3);
    }

private:
    static std::vector<std::string> Command(std::vector<std::string> options) {
        options.insert(options.begin(), {InstallFolder() / "bin/kiln-host", "--headless", "--drive"});
        return options;
    }
};

struct Game {
    const char* name;
    const char* firstSight;
    /// Against the plain floor, where its camera draws without samples.
    std::optional<double> frameBound;
    /// Against the floor that draws with the same samples, where its camera draws with samples.
    std::optional<double> multisampledFrameBound;
    /// From the first screen, through others, to the busiest.
    void (*approach)(Host&);
    const char* busiestScreen;
    void (*play)(Host&);
};

const Game kGames[] = {
    {"Quillon", "btn_start", 3, std::nullopt,
     [](Host& host) {
         host.Tap("btn_start", 1);
         host.Tap("btn", 0);
         host.Await("visible", "problem_lyric_1");
         host.Wait(4);
     },
     "dragging over the largest board", [](Host& host) { host.DragAbout(4); }},
    {"Orvik", "lower_teeth.001", std::nullopt, 3, [](Host& host) { host.Tap("lower_teeth.004", 1); },
     "turning the model", [](Host& host) { host.DragAbout(4); }},
    {"Zambo", "Ya_pair", 3, std::nullopt,
     [](Host& host) {
         host.Tap("Ya_pair", 0.5);
         host.Do("answer", {{"amount", 100}});
         host.Await("visible", "Card2/FrontBg");
     },
     "cards and settlement", [](Host& host) { host.Wait(7); }},
};

/// Past every tutorial, at the level with the most tiles.
void StoreSeasonedPlayer(KilnSandbox::Sandbox& sandbox) {
    using namespace QuillonApp;
    using enum ItemTypeEnum;
    UserData data;
    data.BaseData = BaseData(30, 500);
    data.LevelData.LevelStyle.Set(StyleType::T_90);
    data.LevelData.AddLevelState({.styleType = StyleType::T_90, .LevelId = 10});
    data.GameData.Guide = 4;
    data.GameData.toolsGuide = {MarkPen, Magnifier, Broom, Gramophone, Frozen, ChangeMusic};
    data.GameData.guidePostcardId = -1;
    const std::string json = Kiln::ToJsonText(data);
    sandbox.With(
        [&](KilnSandbox::Context& context) { context.Get<KilnSandbox::LyricGame>().Store(1, "BaseData", json); });
}

void MeasureStart(const Path& data, const Path& settings) {
    std::vector<double> floors, starts;
    for (int run = 0; run < kStarts; ++run) {
        std::optional<Floor> floor;
        floors.push_back(SecondsOf([&] { floor.emplace().MedianMs(1); }));
        floor.reset();
        std::optional<Host> host;
        starts.push_back(SecondsOf([&] { host.emplace(data, settings).Await("loadState", 1); }));
    }
    AtMost("Module: process start to load state 1, against the floor", Median(starts) / Median(floors), 2, "x",
           fmt::format("{:.0f} ms, floor {:.0f} ms", Median(starts) * 1000, Median(floors) * 1000));
}

/// What the viewer's samples hold on this driver, which keeps them in memory: the two floors differ in them alone. The
/// buffers take 8 bytes a sample, colour and depth with stencil; the driver adds what its blit needs.
void MeasureSamples(Floors& floors) {
    constexpr double kBuffersMb = 750.0 * 1624 * kViewerSamples * 8 / (1 << 20);
    // What the driver's blit adds, on top of the buffers.
    constexpr double kBlitMb = 8;
    floors.plain.MedianMs(1);
    floors.multisampled.MedianMs(1);
    AtMost(fmt::format("Floor: resident memory of {} samples, with against without", kViewerSamples),
           floors.multisampled.ResidentMb() - floors.plain.ResidentMb(), std::ceil(kBuffersMb + kBlitMb), "MB",
           fmt::format("buffers {:.1f} MB", kBuffersMb));
}

/// What drawing with the viewer's samples leaves resident on this driver once they are let go, which every row measured
/// after a launch of the viewer holds: the code of the driver's compiler that its multisampled programs and its resolve
/// ran, and what the driver keeps for multisampled drawing while its context lives.
void MeasureSamplesLeftBehind(const Floor& plain) {
    Floor once(kViewerSamples);
    once.MedianMs(1);
    once.Ask("let go");
    once.MedianMs(1);
    constexpr std::string_view kCompiler = "libLLVM";
    AtMost(fmt::format("Floor: resident memory once {} samples were drawn and let go, against none", kViewerSamples),
           once.ResidentMb() - plain.ResidentMb(), 5, "MB",
           fmt::format("the compiler's code {:.1f} MB", once.ResidentMbOf(kCompiler) - plain.ResidentMbOf(kCompiler)));
}

void Enter(Host& host, const Game& game) {
    host.Do("start", {{"game", game.name}});
    host.Await("visible", game.firstSight);
    host.Wait(1);
}

void MeasureGame(Host& host, Floors& floors, const Game& game) {
    Floor& floor = floors.plain;
    const auto row = [&](std::string_view what) { return fmt::format("{}: {}", game.name, what); };
    host.Do("stats");
    Enter(host, game);
    const Json launch = host.Do("stats");
    game.approach(host);
    const Json approach = host.Do("stats");
    game.play(host);
    const Json play = host.Do("stats");
    const double floorMs = floor.MedianMs();

    const double frameMs = play["drawnMs"]["p50"];
    if (frameMs == 0) throw std::runtime_error(row("nothing was drawn"));
    const auto most = [](const char* figure, std::initializer_list<Json> stages) {
        double greatest = 0;
        for (const Json& stage : stages) greatest = std::max<double>(greatest, stage.at(Json::json_pointer(figure)));
        return greatest;
    };
    const std::string plain = fmt::format("{:.2f} ms, floor {:.2f} ms", frameMs, floorMs);
    if (game.frameBound) {
        AtMost(row(fmt::format("median frame, {}", game.busiestScreen)), frameMs / floorMs, *game.frameBound, "x",
               plain);
    } else {
        // On a processor every sample is drawn and blended: the frame is bounded against the floor that does so too.
        Figure(row(fmt::format("median frame, {}", game.busiestScreen)), frameMs / floorMs, "x",
               fmt::format("{}; drawn with {} samples", plain, kViewerSamples));
    }
    if (game.multisampledFrameBound) {
        const double sampledFloorMs = floors.multisampled.MedianMs();
        AtMost(row(fmt::format("median frame, against the floor of {} samples", kViewerSamples)),
               frameMs / sampledFloorMs, *game.multisampledFrameBound, "x",
               fmt::format("{:.2f} ms, floor {:.2f} ms", frameMs, sampledFloorMs));
    }
    AtMost(row("own share of such a frame, 99th percentile"), play["cpuMs"]["p99"], 2, "ms");
    AtMost(row("most draw calls on the way and there"), most("/drawCalls", {launch, approach, play}), 30, "");
    AtMost(row("longest frame in a warm launch"), launch["frameMs"]["max"], 100, "ms");
    AtMost(row("longest frame in play"), most("/frameMs/max", {approach, play}), 100, "ms");
    AtMost(row("resident memory above the floor's"), host.ResidentMb() - floor.ResidentMb(), 100, "MB");
    host.Leave();
}

void MeasureIdleLobby(Host& host, const Floor& floor) {
    host.Wait(2);
    host.Do("stats");
    const double cpuBefore = host.CpuSeconds();
    host.Wait(kIdleSeconds);
    AtMost("Idle lobby: share of one core", (host.CpuSeconds() - cpuBefore) / kIdleSeconds * 100, 1, "%");
    AtMost("Idle lobby: frames drawn", host.Do("stats")["drawnFrames"], 0, "");
    AtMost("Idle lobby, after the games: resident memory above the floor's", host.ResidentMb() - floor.ResidentMb(), 40,
           "MB", fmt::format("floor {:.0f} MB", floor.ResidentMb()));
}

/// A game as a long-lived host opens it again and again: its first scene, and a little play there.
struct Visit {
    const char* game;
    const char* firstSight;
    void (*play)(Host&);
};

const Visit kVisits[] = {
    {"Quillon", "problem_lyric_1", [](Host& host) { host.DragAbout(1); }},
    {"Orvik", "lower_teeth.001", [](Host& host) { host.Tap("lower_teeth.004", 1); }},
    {"Zambo", "Ya_pair",
     [](Host& host) {
         host.Wait(1);
         host.Tap("Ya_pair", 0.5);
         // Near the end of a period the table takes no stakes, and no dialog opens.
         host.Ask(R"({"do":"answer","amount":100})");
         host.Wait(1);
     }},
};

/// Back in the lobby, once the host has handed over what it keeps for the driver.
double ResidentMbAfter(Host& host, const Visit& visit) {
    host.Do("start", {{"game", visit.game}});
    host.Await("visible", visit.firstSight);
    visit.play(host);
    host.Leave();
    host.Wait(1);
    for (const char* kept : {"calls", "requests", "stats"}) host.Do(kept);
    return host.ResidentMb();
}

/// On the virtual clock, with the servers in the host's process; only resident memory is measured, not time.
void MeasureLaunches(const Path& folder) {
    constexpr int kLaunches = 200;
    constexpr int kWarmLaunches = 10;
    constexpr int kRound = std::size(kVisits);
    Host host(std::vector<std::string>{"--data", folder / "launches"});
    std::vector<double> resident;
    for (int launch = 0; launch < kLaunches; ++launch) {
        resident.push_back(ResidentMbAfter(host, kVisits[launch % kRound]));
    }
    // Each game leaves a figure of its own behind, so rounds of all three are compared by their highest.
    const auto roundPeak = [&](int first) { return *std::max_element(&resident[first], &resident[first] + kRound); };
    const double warm = roundPeak(kWarmLaunches - 1);
    AtMost(fmt::format("Module: resident memory growth from launch {} to {}", kWarmLaunches, kLaunches),
           roundPeak(kLaunches - kRound) - warm, 5, "MB",
           fmt::format("{:.0f} MB after launch {}", warm, kWarmLaunches));
}

void MeasureLibrary(const Path& folder) {
    const Path stripped = folder / "libkiln.so";
    std::ignore = ChildProcess({"strip", "-o", stripped, InstallFolder() / "lib/libkiln.so"});
    AtMost("Module: stripped libkiln.so", static_cast<double>(std::filesystem::file_size(stripped)) / (1 << 20), 10,
           "MB");
}

/// The GL driver keeps the programs it compiled in a cache on disk, which a device that has run the games before has
/// filled. Compiling them instead touches several megabytes of the driver's compiler, which then stay resident, and so
/// the first run on a machine would measure that, not the module. A host of its own goes the measured ways first.
void FillDriverCache(const Path& folder, const Path& settings) {
    Host host(folder, settings);
    host.Await("loadState", 1);
    for (const Game& game : kGames) {
        Enter(host, game);
        game.approach(host);
        game.play(host);
        host.Leave();
    }
}

void Measure(const Path& folder) {
    KilnSandbox::Sandbox sandbox({.dataFolder = folder / "sandbox"});
    StoreSeasonedPlayer(sandbox);
    MeasureLibrary(folder);
    FillDriverCache(folder / "earlier", sandbox.SettingsFile());
    MeasureStart(folder / "host", sandbox.SettingsFile());

    Floors floors;
    MeasureSamples(floors);
    MeasureSamplesLeftBehind(floors.plain);
    Host host(folder / "host", sandbox.SettingsFile());
    // The first visits fill the caches. The card table's minute begins here, and runs while the others are measured.
    for (const Game& game : kGames) {
        Enter(host, game);
        host.Leave();
    }
    for (const Game& game : kGames) MeasureGame(host, floors, game);
    MeasureIdleLobby(host, floors.plain);
    MeasureLaunches(folder);
}

}  // namespace

int main() {
    std::string folder = std::filesystem::temp_directory_path() / "kiln-bench-XXXXXX";
    if (!mkdtemp(folder.data())) return EXIT_FAILURE;
    Measure(folder);
    std::filesystem::remove_all(folder);
}
