#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "framework/analytics/EventReportManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/extensions/FilesExtension.h"
#include "games/quillon/postcards/PostcardJourney.h"
#include "platform/base/Files.h"

namespace QuillonApp::Testing {
namespace {

using namespace testing;
namespace Files = Kiln::Files;
using Kiln::Path;
using KilnSandbox::FaultKind;

constexpr const char* kEventPath = "/api/app/event";
const std::vector<int> kReceived = {101, 102, 103, 201};
constexpr std::uintmax_t kLargestReportCache = 64 << 10;
// The rounds of the journey against each body. The address sanitizer makes the journey ten times slower, so it walks
// one; under the thread sanitizer, slower still, the journey is left to the other builds.
#if __has_feature(address_sanitizer)
constexpr int kRounds = 1;
#elif __has_feature(thread_sanitizer)
constexpr int kRounds = 0;
#else
constexpr int kRounds = 2;
#endif

/// What the report cache holds, as far as a test looks into it.
struct ReportCache {
    std::uintmax_t bytes = 0;
    std::size_t entries = 0;
    /// Of its error reports: condition and stack, once for each report.
    std::vector<std::string> errors;
};

/// A server in the wrong hands, answering the journey "level 4, the album, a card" with bodies made to hurt: the
/// frames around them are timed and recorded as properties of the test, not asserted (see docs/measuring.md).
class HostileBodies : public PostcardJourney {
protected:
    HostileBodies() { options.display = KilnHost::Display::None; }

    /// Level 4, the album with the cards that were received, and the first of them. When the list's own reply is
    /// refused, the album says that the network failed and takes a tap on the screen to ask again.
    void OpenACard(bool isListRefused = false) {
        OpenAlbum();
        driver->Wait(2);
        if (isListRefused) {
            ASSERT_TRUE(Part("NetworkError")->IsVisible()) << "a refused list offers its retry";
            Tap("clickScreenPic", 2);
        }
        ASSERT_EQ(Part<UiList>("receiveList")->ItemCount(), std::ssize(kReceived)) << "the album shows its cards";
        TapCell("receiveList", 0, {}, 3);
    }

    /// The longest frame since the last look, in milliseconds of the real clock.
    double LongestFrame() {
        const std::vector<double> frames = host->TakeStats().frameMs;
        return frames.empty() ? 0 : std::ranges::max(frames);
    }

    ReportCache ReadReportCache() const {
        ReportCache cache;
        for (const Path& file : Files::List(folder.Get(), true)) {
            if (file.filename() != "sfrdp") continue;
            cache.bytes += Files::Size(file).value_or(0);
            const auto envelopes = nlohmann::ordered_json::parse(KavriFramework::EncryptTool::GetAesDecryptAuto(
                KavriFramework::FilesExtension::ReadTxtFile(file.string())));
            cache.entries += envelopes.size();
            for (const auto& envelope : envelopes) {
                const auto& event = envelope.at("events").at(0);
                if (event.at("event") != "KilnErrorOrException") continue;
                const auto& details = event.at("details");
                cache.errors.push_back(details.value("condition", "") + "|" + details.value("stackTrace", ""));
            }
        }
        return cache;
    }

    /// Waits until the retry box shows, and taps it.
    void Retry(double limit) {
        AwaitVisible("RetryButton", limit);
        driver->Tap("RetryButton");
        driver->Wait(0.2);
    }
};

struct Hostile {
    const char* name;
    std::string path;
    FaultKind kind;
    std::optional<int> times;
    /// Whether the body answers the album's list rather than a picture or a sound of it.
    bool isTheList = false;

    friend void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }
};

class EachHostileBody : public HostileBodies, public WithParamInterface<Hostile> {
protected:
    /// Level 4, the album and a card, then back to the lobby, where the reports that could not be sent are put in the
    /// cache.
    void Session(const Hostile& hostile) {
        const std::string name = hostile.name;
        OpenACard(hostile.isTheList);
        driver->Wait(10);
        RecordProperty("longestFrameMs" + name, std::to_string(LongestFrame()));
        EXPECT_EQ(driver->Scene(), "Start");
        LeaveGame();
        TakeErrors();
    }

    void ExpectTheReportCacheWithinItsBound(const std::string& name) {
        const ReportCache cache = ReadReportCache();
        EXPECT_LE(cache.bytes, kLargestReportCache);
        EXPECT_LE(cache.entries, KavriFramework::EventReportManager::kMostCachedReports);
        EXPECT_EQ(std::set(cache.errors.begin(), cache.errors.end()).size(), cache.errors.size())
            << "an error that repeats is counted on its cached report";
        RecordProperty("reportCacheBytesAfter" + name, std::to_string(cache.bytes));
    }
};

// Each kind from a fresh module, as many rounds as the build affords; the normal journey is the measure of its frames.
TEST_P(EachHostileBody, LeavesTheAlbumAndACardUsableAndTheReportCacheUnderItsBound) {
    if (kRounds == 0) GTEST_SKIP() << "too slow under the thread sanitizer; the release and address builds walk it";
    const Hostile& hostile = GetParam();
    Receive(kReceived);
    Sandbox().SetFault({.path = kEventPath, .kind = FaultKind::Status});
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        Sandbox().SetFault({.path = hostile.path, .kind = hostile.kind, .times = hostile.times});
        Session(hostile);
        Sandbox().SetFault({.path = hostile.path});
        ExpectTheReportCacheWithinItsBound(hostile.name);
    }
}

INSTANTIATE_TEST_SUITE_P(HostileBodies, EachHostileBody,
                         Values(Hostile{"Normal", "/quillon/postcards/", FaultKind::None, std::nullopt},
                                Hostile{"ManyKeys", "/v2/api/game/postcard/received", FaultKind::Keys, 1, true},
                                Hostile{"ManyScans", "/quillon/postcards/", FaultKind::Scans, 3},
                                Hostile{"LongSilence", "/quillon/postcards/", FaultKind::Silence, std::nullopt},
                                Hostile{"Huge", "/quillon/postcards/", FaultKind::Huge, 1},
                                Hostile{"Endless", "/quillon/postcards/", FaultKind::Endless, 1}),
                         [](const TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// A refused host text answers its request as a failure of the network would, so the launch offers its retry.
TEST_F(HostileBodies, ALaunchWhoseReplyIsRefusedAsTooLongOffersItsRetry) {
    StoreOnServer(PlayerState{}.ToUserData());
    Sandbox().SetFault({.path = kUserDataPath, .kind = FaultKind::Large, .times = 1});
    driver->Start({.game = "Quillon"});
    Retry(30);
    AwaitEntry();
    TakeErrors();
}

struct UnusableFile {
    const char* name;
    std::string path;
    FaultKind kind;

    friend void PrintTo(const UnusableFile& file, std::ostream* out) { *out << file.name; }
};

class UnusableFiles : public HostileBodies, public WithParamInterface<UnusableFile> {};

// A file that arrived but cannot be used, whether it does not decode or is longer than its limit, is asked for three
// times, 2 s and 4 s apart, by the preload and again by the page that needs the map: a few downloads of each file,
// where every second brought one more before, and as few reports of the failures.
TEST_P(UnusableFiles, AreDownloadedOnlyAFewTimes) {
    constexpr std::size_t kFewDownloads = 6;
    constexpr std::size_t kFewReports = 50;
    Sandbox().SetFault({.path = GetParam().path, .kind = GetParam().kind});
    StoreOnServer(PlayerState{}.ToUserData());
    driver->Start({.game = "Quillon"});
    driver->Wait(120);

    const std::vector<std::string> paths = TakeRequestPaths();
    std::map<std::string, std::size_t> downloads;
    for (const std::string& path : paths) {
        if (path.starts_with(GetParam().path)) ++downloads[path];
    }
    EXPECT_THAT(downloads, Not(IsEmpty()));
    for (const auto& [path, count] : downloads) EXPECT_LE(count, kFewDownloads) << path;
    EXPECT_LE(std::ranges::count(paths, kEventPath), kFewReports);
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(HostileBodies, UnusableFiles,
                         Values(UnusableFile{"AnAudioFileThatIsAPicture", "/quillon/audio/", FaultKind::Scans},
                                UnusableFile{"APictureOverItsLimit", "/quillon/postcards/", FaultKind::Scans},
                                UnusableFile{"AHugePicture", "/quillon/postcards/", FaultKind::Huge},
                                UnusableFile{"AnEndlessPicture", "/quillon/postcards/", FaultKind::Endless}),
                         [](const TestParamInfo<UnusableFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QuillonApp::Testing
