/*
 * Plays every listed game as two users with verbose logging, then searches what the module logged,
 * sent and stored for those users' credentials and the signing keys. The search is for exact text,
 * so each secret is collected in the forms it could appear in. Logs, requests and secrets are
 * gathered while the host still runs; the files are read once it is gone. Each match becomes a
 * finding, and one is enough to fail.
 */
#include <random>

#include <nlohmann/json.hpp>

#include "framework/extensions/EncryptTool.h"
#include "support/journey/JourneyTest.h"

namespace Kiln::Testing {
namespace {

using testing::IsEmpty;

struct Secret {
    // The label that a failure shows; `text` is what is searched for, and must not be empty, since
    // an empty text is found everywhere.
    std::string name;
    std::string text;
};

/// Where a secret must not be found.
struct Finding {
    // The secret's name, not its text, so a failure does not print the value.
    std::string secret;
    std::string place;
};

void PrintTo(const Finding& finding, std::ostream* out) {
    *out << finding.secret << " in " << finding.place;
}

/// The whole module, as talkative as it can be, through a session of each game.
class Secrets : public JourneyTest {
protected:
    static constexpr std::array kUsers = {1, 2};

    Secrets() {
        options.display = KilnHost::Display::None;
        options.verbose = true;
    }

    /// Each user's token in both Base64 alphabets, the id and secret inside it, and both signing keys.
    std::vector<Secret> AllSecrets() {
        std::vector<Secret> secrets;
        for (const int user : kUsers) {
            const std::string token = Sandbox().TokenFor(user);
            std::string standard = token;
            std::ranges::replace(standard, '-', '+');
            std::ranges::replace(standard, '_', '/');
            const std::string plain = KavriFramework::EncryptTool::GetBase64Decode(token);
            const std::string name = "user " + std::to_string(user) + "'s ";
            secrets.push_back({name + "token", token});
            secrets.push_back({name + "token in the standard alphabet", standard});
            // What follows the first comma: "1,abc" gives "abc". Without a comma, `npos + 1` wraps
            // to 0 and the whole text is taken.
            secrets.push_back({name + "secret", plain.substr(plain.find(',') + 1)});
        }
        const auto settings = nlohmann::json::parse(Files::Read(host->SettingsFile()));
        for (const auto& [environment, key] : settings.at("signKeys").items())
            secrets.push_back({"the " + environment + " signing key", key.get<std::string>()});
        return secrets;
    }

    /// Taps what is in front, where the buttons and popups are, and answers the host's dialogs.
    void Wander(int taps) {
        for (int tap = 0; tap < taps; ++tap) {
            if (driver->Phone().GetOverlays().Front()) driver->Answer(tap % 2 == 0);
            const std::vector<KilnHost::ScreenObject> objects = driver->Tree();
            // Also keeps the remainder below from dividing by zero. Such a round uses up a tap
            // without waiting.
            if (objects.empty()) continue;
            // One of the last eight objects, or of all when there are fewer: of 20, an index from
            // 12 to 19.
            driver->Tap(objects[objects.size() - 1 - random() % std::min<std::size_t>(objects.size(), 8)].Center());
            driver->Wait(0.5);
        }
    }

    void Play(const std::string& game, int user) {
        EnterGame({.game = game, .user = user});
        driver->Wait(3);
        Wander(20);
        driver->Pause();
        driver->Wait(2);
        driver->Resume();
        LeaveGame();
    }

    // A fixed seed, and one generator that runs on through all six sessions, so each session draws
    // different taps.
    std::mt19937 random{3};
};

TEST_F(Secrets, AppearInNoLogLineReportOrFileOfTheModule) {
    for (const int user : kUsers) {
        for (const char* game : {"Zambo", "Quillon", "Orvik"}) Play(game, user);
    }
    TakeErrors();
    const std::vector<std::string> lines = TakeLog();
    const std::vector<KilnSandbox::LoggedRequest> requests = Sandbox().TakeRequests();
    // Has to come before the reset, because it asks the host for its settings file.
    const std::vector<Secret> secrets = AllSecrets();
    host.reset();  // The module writes what it keeps.

    std::vector<Finding> findings;
    const auto look = [&](std::string_view text, const std::string& place) {
        for (const Secret& secret : secrets)
            if (text.find(secret.text) != std::string_view::npos) findings.push_back({secret.name, place});
    };
    for (const std::string& line : lines) look(line, "the log line " + line.substr(0, 200));
    for (const KilnSandbox::LoggedRequest& request : requests) {
        look(request.query, "the query of " + request.path);
        look(request.body, "the body of " + request.path);
    }
    for (const Path& file : Files::List(folder.Get(), true)) {
        if (Files::Exists(file) && !file.string().starts_with((folder / "sandbox").string()))
            look(Files::Read(file), file.string());
    }
    // Without this, a nearly silent log would let the test pass with nothing searched.
    EXPECT_GT(lines.size(), 1000U) << "the log was not verbose";
    EXPECT_THAT(findings, IsEmpty());
}

}  // namespace
}  // namespace Kiln::Testing
