#include <cstdlib>
#include <functional>
#include <random>
#include <ranges>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "journeys/player/LyricBooks.h"
#include "lobby/launch/LobbyAppManager.h"
#include "platform/base/FrameLoop.h"
#include "sandbox/Database.h"
#include "sandbox/services/Postcards.h"
#include "support/lyric/LevelJourney.h"

namespace Kiln::Testing {
namespace {

using KilnSandbox::FaultKind;
using QuillonApp::GameState;
using QuillonApp::ItemTypeEnum;

/// One game of the random player.
struct Run {
    std::uint64_t seed = 0;
    int steps = 0;
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << "seed " << run.seed << " in " << run.steps << " steps";
}

int StepsPerRun() {
    const char* const given = std::getenv("KILN_PLAYER_STEPS");
    return given ? std::atoi(given) : 150;
}

/// The seeds from `KILN_SEEDS` ("1-50", "7" or "3,9,20-25"), a few by default, in `KILN_PLAYER_STEPS` steps each.
std::vector<Run> Seeds() {
    const char* const given = std::getenv("KILN_SEEDS");
    const std::string text = given && *given ? given : "1-3";
    std::vector<Run> runs;
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string item = text.substr(begin, end - begin);
        const std::size_t dash = item.find('-');
        const std::uint64_t first = std::stoull(item.substr(0, dash));
        const std::uint64_t last = dash == std::string::npos ? first : std::stoull(item.substr(dash + 1));
        for (std::uint64_t seed = first; seed <= last; ++seed) runs.push_back({seed, StepsPerRun()});
        begin = end + 1;
    }
    return runs;
}

/// The lyric game, which has the most to buy, win and lose, comes up three times as often as each of the others.
constexpr std::array kGames = {"Zambo", "Quillon", "Orvik", "Quillon", "Quillon"};
constexpr int kUsers = 3;
constexpr int kLanguages = 4;
constexpr float kScreenWidth = 750;
constexpr float kScreenHeight = 1624;
constexpr double kLongestClose = 30;
constexpr double kLongestEntry = 60;

/// Where the sandbox can be made to misbehave. Logins are left alone: the host cannot start a game without one.
constexpr std::array kFaultPaths = {"/v2/api/game/user/data",
                                    "/v2/api/game/product",
                                    "/v2/api/game/products",
                                    "/v2/api/game/postcard/postcard",
                                    "/v2/api/game/postcard/send",
                                    "/v2/api/game/postcard/series/award",
                                    "/v2/api/game/",
                                    "/api/poker/three",
                                    "/connection/websocket",
                                    "/Bundles/",
                                    "/v2/api/kiln/resource",
                                    "/api/app/event",
                                    "/quillon/config/",
                                    "/v2/api/game/postcard/",
                                    "/v2/api/game/rank",
                                    "/quillon/songs/",
                                    "/static/",
                                    "/api/user/wallet"};
constexpr std::array kFaultKinds = {FaultKind::Status, FaultKind::Stall, FaultKind::Drop, FaultKind::Corrupt,
                                    FaultKind::Delay};

/// What the lyric game's screens offer to press: the shops and their offers, the level's props and rescues, and the
/// postcards' gifts. The player presses them more often than anything else, so that it spends and earns.
constexpr std::array kButtons = {"economy/acorn",
                                 "economy/power",
                                 "goods1/btn",
                                 "goods2/btn",
                                 "goods3/btn",
                                 "goods1/user_btn",
                                 "goods2/user_btn",
                                 "goods3/user_btn",
                                 "buy_item_popup/btn",
                                 "btn_start",
                                 "level_start_popup/btn",
                                 "btn_goon",
                                 "btn_skip",
                                 "level_end_popup/n7",
                                 "panel/btn_close",
                                 "item_list/MarkPen",
                                 "item_list/Magnifier",
                                 "item_list/Broom",
                                 "item_list/Gramophone",
                                 "item_list/Frozen",
                                 "item_list/ChangeMusic",
                                 "postcardButton",
                                 "postcardSeriesButton",
                                 "receiveButton",
                                 "cardSeriesButton",
                                 "series_card",
                                 "giftButton",
                                 "sendButton",
                                 "tip_click",
                                 "backButton",
                                 "received_card"};

bool IsAButton(const std::string& path) {
    return std::ranges::any_of(kButtons, [&](std::string_view name) { return path.ends_with(name); });
}

/// Requests that the phone app makes for itself, for whichever user it has just signed in.
bool IsTheHostsOwn(const std::string& path) {
    return path.starts_with("/test/") || path == "/api/user/wallet";
}

/// A player who does whatever comes to mind: taps, drags, waits, starts and closes any game at any frame as any
/// user, sends the app to the background, and makes the servers fail. In the lyric game it also plays the levels,
/// shops and claims gifts, and keeps the accounts of what it was sold, won and given. Everything it does comes from
/// its seed, and so does everything the module and the sandbox choose, so a failing seed replays.
class RandomPlayer : public QuillonApp::Testing::LevelJourney {
protected:
    explicit RandomPlayer(std::uint64_t seed) : seed(seed), random(seed) {
        options.display = KilnHost::Display::None;
        options.seed = seed;
        options.verbose = std::getenv("KILN_PLAYER_VERBOSE") != nullptr;
    }

    /// Set `KILN_PLAYER_TRACE` to see what a passing seed did too, and `KILN_PLAYER_VERBOSE` for the module's log.
    void TearDown() override {
        const std::vector<std::string> errors = TakeErrors();  // The faults that it makes are reported there.
        if (HasFailure()) {
            fmt::print(stderr,
                       "The random player failed with seed {} in {} steps; replay it with KILN_SEEDS={} "
                       "KILN_PLAYER_STEPS={}. It did:\n",
                       seed, steps, seed, steps);
        } else if (std::getenv("KILN_PLAYER_TRACE")) {
            fmt::print(stderr, "Seed {} did:\n", seed);
        }
        if (HasFailure() || std::getenv("KILN_PLAYER_TRACE")) {
            fmt::print(stderr, "{}\nand logged these errors:\n{}\n", fmt::join(trace, "\n"), fmt::join(errors, "\n"));
        }
        if (options.verbose) fmt::print(stderr, "{}\n", fmt::join(TakeLog(), "\n"));
        LevelJourney::TearDown();
    }

    /// Plays `count` random steps, checks that the module can still close and start a game, and settles the books.
    void Play(int count) {
        steps = count;
        Await("the lobby", [this] { return driver->LoadState() == 1; });
        GivePlayersTheirPasts();
        for (const FramePhase phase : {FramePhase::Posted, FramePhase::Boundary})
            FrameLoop::On(phase).Add([this] { NoteIdentity(); });
        // A launch can begin, ask and end inside one frame, so the identity is noted as each request leaves too.
        const KilnHost::PhoneApp::Handler perform = driver->Phone().HandlerOf("request");
        driver->Phone().Handle("request", [this, perform](const KilnHost::ModuleRequest& request) {
            NoteIdentity();
            perform(request);
        });
        for (int step = 0; step < steps && !HasFailure(); ++step) {
            Note(fmt::format("{:>3} {:>8.2f}s ", step, host->Now()));
            Step();
            CheckRequests();
            CheckBooks();
        }
        if (!HasFailure()) Recover();
        if (!HasFailure()) SettleTheBooks();
    }

    /// As a fresh install would: a new data folder, a new host, and the seed from its start.
    void Reinstall(const Path& dataFolder) {
        options.dataFolder = dataFolder;
        RestartHost();
        random.seed(seed);
        trace.clear();
        lastUser = 0;
        usersOfThisStep.clear();
        books = {};
        launchNumber = 0;
    }

    const std::uint64_t seed;
    int steps = 0;
    std::vector<std::string> trace;

private:
    int Below(int count) { return std::uniform_int_distribution(0, count - 1)(random); }
    double Between(double low, double high) { return std::uniform_real_distribution(low, high)(random); }
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(random); }

    void Note(const std::string& line) { trace.push_back(line); }
    void Add(const std::string& words) { trace.back() += words; }

    void Step() {
        if (driver->Phone().GetOverlays().Front() && Chance(0.6)) return AnswerDialog();
        if (LyricBooks::HasPostcardsToSend() && Chance(0.3)) return LoseADeliveryAnswer();
        // Mostly it plays: it starts soon when no game is open, and seldom leaves one, the lyric game least often.
        // In a level it mostly plays the song, but now and then lets the clock run down.
        const bool isPlaying = driver->Phone().IsGameOpen();
        const std::string scene = driver->Scene();
        const bool isInTheLyricGame = isPlaying && (scene == "Start" || scene == "Game");
        const bool isInALevel = IsPlayingALevel();
        const int staying = isInTheLyricGame ? 1 : 2;
        const std::pair<int, std::function<void()>> choices[] = {
            {30, [&] { TapSomething(); }},
            {6, [&] { TapAnywhere(); }},
            {10, [&] { DragAround(); }},
            {14, [&] { Wait(Between(0.05, 3)); }},
            {3, [&] { Wait(Between(5, 40)); }},
            {isPlaying ? staying : 30, [&] { StartAny(); }},
            {isPlaying ? staying + 1 : 2, [&] { Close(); }},
            {3, [&] { SpendTimeAway(); }},
            {5, [&] { MakeAFault(); }},
            {isInTheLyricGame ? 40 : 0, [&] { PressAButton(); }},
            {isInALevel ? 40 : 0, [&] { PlayTheLevel(); }},
            {isInALevel ? 8 : 0, [&] { Wait(Between(30, 120)); }},
        };
        std::vector<int> weights;
        for (const auto& [weight, act] : choices) weights.push_back(weight);
        choices[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random)].second();
    }

    void TapSomething() {
        const std::vector<KilnHost::ScreenObject> objects = driver->Tree();
        if (objects.empty()) return TapAnywhere();
        // Half the time one of the frontmost, where buttons and popups are.
        constexpr int kFront = 12;
        const int count = static_cast<int>(objects.size());
        const int index = Chance(0.5) ? count - 1 - Below(std::min(count, kFront)) : Below(count);
        const KilnHost::ScreenObject& object = objects[static_cast<std::size_t>(index)];
        Add("tap " + object.path);
        TapOn(objects, object.Center());
    }

    /// One of the lyric game's buttons, when it shows any.
    void PressAButton() {
        const std::vector<KilnHost::ScreenObject> objects = driver->Tree();
        std::vector<const KilnHost::ScreenObject*> buttons;
        for (const KilnHost::ScreenObject& object : objects) {
            if (IsAButton(object.path)) buttons.push_back(&object);
        }
        if (buttons.empty()) return TapSomething();
        // Mostly one of the page in front, which is the popup that is open; the economy bar stands over every page.
        const auto pageOf = [](const KilnHost::ScreenObject* object) {
            return object->path.substr(0, object->path.find('/', object->path.find('/') + 1));
        };
        const auto front = std::ranges::find_if(
            buttons | std::views::reverse, [&](const auto* button) { return !pageOf(button).ends_with("/economy"); });
        if (front != std::ranges::rend(buttons) && Chance(0.7))
            std::erase_if(buttons, [&, page = pageOf(*front)](const auto* button) { return pageOf(button) != page; });
        const KilnHost::ScreenObject& button = *buttons[static_cast<std::size_t>(Below(buttons.size()))];
        Add("press " + button.path);
        TapOn(objects, button.Center());
        driver->Wait(Chance(0.5) ? 0 : Between(0.1, 1.5));
    }

    bool IsPlayingALevel() {
        const Ref<QuillonApp::GameManager> level = Level();
        return level && level->GetGameState() == GameState::Playing && level->CurrentSentence();
    }

    /// Drags the sentence that is due, and now and then a wrong one.
    void PlayTheLevel() {
        if (!IsPlayingALevel()) return PressAButton();
        Points points = SentencePoints();
        const bool isWrong = Chance(0.2);
        if (isWrong) std::ranges::reverse(points);
        Add(isWrong ? "drag the sentence backwards" : "drag the sentence");
        driver->Drag(points, 0.1);
        driver->Wait(Chance(0.5) ? 0 : Between(0.1, 1.5));
    }

    KilnHost::Point AnyPoint() {
        return {static_cast<float>(Between(0, kScreenWidth)), static_cast<float>(Between(0, kScreenHeight))};
    }

    void TapAnywhere() {
        const KilnHost::Point at = AnyPoint();
        Add(fmt::format("tap at {:.0f},{:.0f}", at.x, at.y));
        TapOn(driver->Tree(), at);
    }

    void DragAround() {
        std::vector<KilnHost::Point> through(static_cast<std::size_t>(2 + Below(4)));
        for (KilnHost::Point& point : through) point = AnyPoint();
        const double seconds = Between(0.05, 1);
        Add(fmt::format("drag through {} points in {:.2f}s", through.size(), seconds));
        // A drag that ends where it began may press what lies there.
        const std::vector<KilnHost::ScreenObject> objects = driver->Tree();
        books.NoteTap(objects, through.front(), lastUser, launchNumber);
        books.NoteTap(objects, through.back(), lastUser, launchNumber);
        driver->Drag(through, seconds);
    }

    /// Taps as a finger would, noting what the tap may buy or use.
    void TapOn(const std::vector<KilnHost::ScreenObject>& screen, KilnHost::Point at) {
        books.NoteTap(screen, at, lastUser, launchNumber);
        driver->Tap(at);
    }

    void Wait(double seconds) {
        Add(fmt::format("wait {:.2f}s", seconds));
        driver->Wait(seconds);
    }

    void StartAny() {
        const KilnHost::Launch launch{.game = kGames[static_cast<std::size_t>(Below(kGames.size()))],
                                      .user = 1 + Below(kUsers),
                                      .language = Below(kLanguages)};
        Add(fmt::format("start {} as user {} in language {}", launch.game, launch.user, launch.language));
        Start(launch);
        driver->Wait(Chance(0.5) ? 0 : Between(0, 2));
    }

    void Start(const KilnHost::Launch& what) {
        ++launchNumber;
        driver->Start(what);
    }

    void Close() {
        Add("close");
        driver->Close();
        driver->Wait(Chance(0.5) ? 0 : Between(0, 1));
    }

    void SpendTimeAway() {
        const double seconds = Between(0.1, 30);
        Add(fmt::format("background for {:.2f}s", seconds));
        driver->Pause();
        driver->Wait(seconds);
        driver->Resume();
    }

    void MakeAFault() {
        KilnSandbox::Fault fault{.path = kFaultPaths[static_cast<std::size_t>(Below(kFaultPaths.size()))],
                                 .kind = kFaultKinds[static_cast<std::size_t>(Below(kFaultKinds.size()))],
                                 .times = 1 + Below(3)};
        fault.value = FaultValue(fault.kind);
        Add(fmt::format("fault {} kind {} times {} value {}", fault.path, static_cast<int>(fault.kind), *fault.times,
                        fault.value.value_or(-1)));
        Sandbox().SetFault(fault);
    }

    /// While a won postcard waits to go out: the server takes the next delivery, and its answer is lost on the way.
    void LoseADeliveryAnswer() {
        constexpr std::array kLosses = {FaultKind::Stall, FaultKind::Drop, FaultKind::Corrupt};
        const KilnSandbox::Fault fault{.path = "/v2/api/game/postcard/postcard",
                                       .kind = kLosses[static_cast<std::size_t>(Below(kLosses.size()))],
                                       .times = 1,
                                       .value = Below(40)};
        Add(fmt::format("lose the answer to a delivery: kind {} value {}", static_cast<int>(fault.kind), *fault.value));
        Sandbox().SetFault(fault);
    }

    /// A status, a number of body bytes, or seconds of delay; or none, for the kind's default.
    std::optional<double> FaultValue(FaultKind kind) {
        constexpr std::array kStatuses = {404, 500, 503};
        if (kind == FaultKind::Corrupt || Chance(0.5)) return std::nullopt;
        if (kind == FaultKind::Status) return kStatuses[static_cast<std::size_t>(Below(kStatuses.size()))];
        if (kind == FaultKind::Delay) return Between(0.5, 8);
        return Below(2000);
    }

    void AnswerDialog() {
        const bool accepts = Chance(0.6);
        Add(fmt::format("answer {} {}", driver->Phone().GetOverlays().Front()->kind, accepts ? "yes" : "no"));
        driver->Answer(accepts);
        driver->Wait(0.2);
    }

    /// Called each frame, and while the app is away too.
    void NoteIdentity() {
        const Ref<AssetsLobbyCoreApp::LobbyAppManager> lobby = AssetsLobbyCoreApp::LobbyAppManager::Instance();
        const int user = lobby ? lobby->UserId() : 0;
        if (user != 0) lastUser = user;
        if (lastUser != 0) usersOfThisStep.insert(lastUser);
    }

    /// Every request that the module makes for a user has to be for the user of a launch that ran during the step.
    void CheckRequests() {
        NoteIdentity();
        for (const KilnSandbox::LoggedRequest& request : Sandbox().TakeRequests()) {
            Add(fmt::format("\n      {} {} {} user {}", request.method, request.path, request.status, request.user));
            books.NoteRequest(request);
            if (request.user == 0 || IsTheHostsOwn(request.path)) continue;
            EXPECT_TRUE(usersOfThisStep.contains(static_cast<int>(request.user)))
                << request.method << " " << request.path << " went out for user " << request.user
                << " while the module played for " << testing::PrintToString(usersOfThisStep);
        }
        usersOfThisStep.clear();
    }

    /// The servers heal, whatever is open is closed, and a fresh launch comes in and goes out again.
    void Recover() {
        Note("recover");
        Sandbox().SetFault({.path = "/", .kind = FaultKind::None});
        driver->Phone().GetOverlays().DeclineAll();
        driver->Wait(7);  // A start that was on its way commits or backs out.
        if (driver->LoadState() == 2) {
            driver->Close();
            AwaitLoadState(3, kLongestClose);
        }
        CheckRequests();

        const KilnHost::Launch launch{.game = kGames[static_cast<std::size_t>(Below(kGames.size()))],
                                      .user = 1 + Below(kUsers)};
        Note(fmt::format("start {} as user {}", launch.game, launch.user));
        Start(launch);
        AwaitLoadState(2, kLongestEntry);
        Await(launch.game + " to load", [&] { return driver->Scene() != "GameLobbyScene"; }, kLongestEntry);
        driver->Wait(2);
        Note("close");
        driver->Close();
        AwaitLoadState(3, kLongestClose);
        CheckRequests();
        CheckBooks();
        CheckSettlements();
    }

    /// Each player of the lyric game has a past on the server: the first is new, the others have played for a while,
    /// hold acorns and props, and may have a series of postcards whose gift is waiting.
    void GivePlayersTheirPasts() {
        using enum ItemTypeEnum;
        books.Open(Sandbox(), 1, QuillonApp::UserData());
        for (const int user : {2, 3}) {
            PlayerState past{.level = 4 + Below(6), .acorns = 150 * Below(5), .power = 5 + Below(26)};
            for (const ItemTypeEnum prop : {MarkPen, Broom, AddTime, SkipLevel, Power_5, InfinitePower_5}) {
                if (Chance(0.3)) past.items[prop] = 1 + Below(2);
            }
            const QuillonApp::UserData record = past.ToUserData();
            StoreOnServer(record, user);
            const bool hasASeries = Chance(0.5);
            Sandbox().With([&](KilnSandbox::Context& context) {
                auto& postcards = context.Get<KilnSandbox::Postcards>();
                for (const int postcard : {101, 102, 103}) postcards.Win(user, postcard);
                if (hasASeries) postcards.Win(user, 104);
            });
            books.Open(Sandbox(), user, record);
        }
    }

    void CheckBooks() {
        const std::string wrong = books.Check(Sandbox(), *driver, launchNumber);
        if (!wrong.empty()) ADD_FAILURE() << wrong;
    }

    /// Each player of the lyric game comes back once more to servers that work, which gives the game its chance to
    /// credit what it owes and send what it has kept; then the books have to balance.
    void SettleTheBooks() {
        for (const int user : books.Players()) {
            Note(fmt::format("settle the books of player {}", user));
            Start({.game = "Quillon", .user = user});
            AwaitLoadState(2, kLongestEntry);
            Await(
                "the lyric game to load", [&] { return driver->Scene() == "Start" || driver->Scene() == "Game"; },
                kLongestEntry);
            Await("the won postcards to go out", [] { return !LyricBooks::HasPostcardsToSend(); }, kLongestEntry);
            driver->Wait(3);
            CheckBooks();
            const std::string wrong = books.CheckServerPower(Sandbox(), *driver);
            EXPECT_TRUE(wrong.empty()) << wrong;
            CheckTheShownAcorns();
            driver->Close();
            AwaitLoadState(3, kLongestClose);
            CheckRequests();
        }
        const std::string wrong = books.Settle(Sandbox());
        Note(books.Summary());
        EXPECT_TRUE(wrong.empty()) << wrong;
    }

    /// The economy bar, where it shows, comes to show the acorns that the books have explained.
    void CheckTheShownAcorns() {
        if (!IsVisible("economy/acorn/value")) return;
        const std::string held = std::to_string(QuillonApp::Player().BaseData.AcornN);
        const bool isShown = driver->WaitUntil(
            [&] {
                const auto shown = driver->Find("economy/acorn/value");
                return !shown || shown->text == held;
            },
            kLongestClose);
        EXPECT_TRUE(isShown) << "the bar shows " << TextOf("economy/acorn/value") << " acorns of " << held;
    }

    /// The host hears of each win once, and only of wins that the table paid out.
    void CheckSettlements() {
        std::multiset<std::int64_t> told;
        for (const KilnHost::ModuleCall& call : host->TakeCalls()) {
            const auto frame = KilnHost::Json::parse(call.text, nullptr, false);
            if (frame.is_object() && frame.value("api", "") == "com.qv.kiln.pokerThree.settleAccounts")
                told.insert(frame.at("data").at("kd").get<std::int64_t>());
        }
        std::multiset<std::int64_t> paid;
        Sandbox().With([&](KilnSandbox::Context& context) {
            for (const auto& row : context.GetDatabase().Rows(
                     "SELECT SUM(payout) AS kd FROM card_bets WHERE user > 0 GROUP BY user, period HAVING kd > 0"))
                paid.insert(row.at("kd").get<std::int64_t>());
        });
        Note(fmt::format("told of {} wins", told.size()));
        EXPECT_TRUE(std::ranges::includes(paid, told))
            << "told of wins " << testing::PrintToString(told) << " but paid " << testing::PrintToString(paid);
    }

    std::mt19937_64 random;
    int lastUser = 0;
    std::set<int> usersOfThisStep;
    LyricBooks books;
    /// Counts the start commands.
    int launchNumber = 0;
};

class SeededPlayer : public RandomPlayer, public testing::WithParamInterface<Run> {
protected:
    SeededPlayer() : RandomPlayer(GetParam().seed) {}
};

TEST_P(SeededPlayer, LeavesTheModuleAbleToCloseAndStart) {
    try {
        Play(GetParam().steps);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

class ReplayedPlayer : public RandomPlayer {
protected:
    static constexpr std::uint64_t kSeed = 5;
    static constexpr int kSteps = 40;

    ReplayedPlayer() : RandomPlayer(kSeed) {}
};

TEST_F(ReplayedPlayer, DoesTheSameAndSeesTheSameRequestsAgain) {
    Play(kSteps);
    const std::vector<std::string> first = trace;
    const TempFolder second;
    Reinstall(second.Get());
    Play(kSteps);
    ASSERT_EQ(trace.size(), first.size());
    for (std::size_t line = 0; line < trace.size(); ++line) ASSERT_EQ(trace[line], first[line]) << "line " << line;
}

std::string NameOf(const testing::TestParamInfo<Run>& run) {
    return fmt::format("{}_in_{}_steps", run.param.seed, run.param.steps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededPlayer, testing::ValuesIn(Seeds()), NameOf);

/// Games that once lost what the servers had booked: acorns sold while the answer was lost (7), the gift for a share
/// and that of a series while the answer was lost (145, 1015), the gift for a share whose answer came after the game
/// had closed (1020), a won postcard delivered again after its answer was lost (58), and power bought while the answer
/// was damaged, which the server kept and the game did not (779); and one that the books misread, a level entered for
/// free while unlimited power flew to the bar (744). A change to what the player does makes them play other games; the
/// shop and postcard tests keep those faults in view whatever happens here.
constexpr Run kFoundFaults[] = {{7, 150}, {58, 150}, {145, 150}, {744, 150}, {779, 150}, {1015, 300}, {1020, 300}};

INSTANTIATE_TEST_SUITE_P(FoundFaults, SeededPlayer, testing::ValuesIn(kFoundFaults), NameOf);

}  // namespace
}  // namespace Kiln::Testing
