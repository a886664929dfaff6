#include <algorithm>
#include <atomic>
#include <memory>

#include "host/FrameStats.h"
#include "platform/base/Files.h"
#include "sandbox/services/Channels.h"
#include "support/journey/JourneyTest.h"

namespace Kiln::Testing {
namespace {

using namespace testing;
using KilnSandbox::FaultKind;

constexpr std::uint64_t kLargestFile = 64 << 10;
constexpr const char* kEventPath = "/api/app/event";

class LongHostTexts : public JourneyTest {
protected:
    LongHostTexts() { options.verbose = true; }

    /// A host action that is logged and reported, with `size` bytes of data.
    static std::string GoldChangeOf(std::size_t size) {
        return R"({"api":"kiln.kilnlobby.notifyGoldChange","data":")" + std::string(size, 'g') + "\"}";
    }

    /// The analytics caches, wherever the host's folder put them.
    std::vector<Path> ReportCaches() const {
        std::vector<Path> caches;
        for (const Path& file : Files::List(folder.Get(), true)) {
            if (file.filename() == "sfrdp" || file.filename() == "scep") caches.push_back(file);
        }
        return caches;
    }

    struct Longest {
        std::size_t text = 0;   ///< Of the log lines and reports.
        std::size_t quote = 0;  ///< Of the runs of "z" in them, which stand for an outside text.
    };

    /// Of the log lines and of the reports that the server was sent since the last look.
    Longest TakeLongest() {
        std::vector<std::string> texts = TakeLog();
        for (auto& request : Sandbox().TakeRequests()) {
            if (request.path == kEventPath) texts.push_back(std::move(request.body));
        }
        Longest longest;
        for (const std::string& text : texts) {
            longest.text = std::max(longest.text, text.size());
            for (std::size_t start = 0; (start = text.find('z', start)) != std::string::npos;) {
                const std::size_t end = std::min(text.find_first_not_of('z', start), text.size());
                longest.quote = std::max(longest.quote, end - start);
                start = end;
            }
        }
        return longest;
    }

    /// The longest frame of those since the last look, in milliseconds of the real clock.
    double LongestFrame() {
        const std::vector<double> frames = host->TakeStats().frameMs;
        return frames.empty() ? 0 : std::ranges::max(frames);
    }
};

// The frames around each text are timed and recorded as properties of the test; their length is not asserted.
TEST_F(LongHostTexts, NeitherReportsNorTheirCacheGrowWithThemAndTheNextStartWorks) {
    EnterGame({.game = "Zambo"});
    Sandbox().SetFault({.path = kEventPath, .kind = FaultKind::Status});
    driver->Wait(1);
    LongestFrame();

    host->Deliver("OnAppInitiativeCall", GoldChangeOf(30 << 20));
    driver->Wait(1);
    RecordProperty("longestFrameMsAroundARefusedText", std::to_string(LongestFrame()));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("its text of 31457331 bytes is longer than 524288 bytes")));

    host->Deliver("OnAppInitiativeCall", GoldChangeOf(400 << 10));
    driver->Wait(1);
    RecordProperty("longestFrameMsAroundAReadText", std::to_string(LongestFrame()));
    EXPECT_THAT(TakeLog(), AllOf(Each(SizeIs(Le(kLargestFile))), Contains(HasSubstr("…(409651 bytes)"))));

    // The reports that could not be sent are cached when the lobby comes back.
    driver->Wait(10);
    LeaveGame();
    ASSERT_THAT(ReportCaches(), Not(IsEmpty()));
    for (const Path& cache : ReportCaches()) {
        EXPECT_LE(Files::Size(cache), kLargestFile) << cache;
        RecordProperty("cacheBytes", std::to_string(Files::Size(cache).value_or(0)));
    }

    Sandbox().SetFault({.path = "/"});
    RestartHost();
    Sandbox().TakeRequests();
    EnterGame({.game = "Zambo"});
    driver->Wait(5);
    std::vector<std::string> reports;
    for (const auto& request : Sandbox().TakeRequests()) {
        if (request.path == kEventPath) reports.push_back(request.body);
    }
    std::size_t largest = 0;
    for (const std::string& report : reports) largest = std::max(largest, report.size());
    RecordProperty("largestReportBytes", std::to_string(largest));
    EXPECT_THAT(reports, AllOf(Each(SizeIs(Le(kLargestFile))), Contains(HasSubstr("…(409651 bytes)")),
                               Contains(HasSubstr("31457331 bytes"))));
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(LongHostTexts, AReplyTooLongToBeReadFailsItsRequestAndTheLaunchOffersItsRetry) {
    constexpr const char* kVersionPath = "/v2/api/kiln/resource";
    // Seven megabytes are more than the half megabyte that the module reads of a host text, also before Base64. The
    // second reply has an error text that the host writes before the request's id, which thus lies in the middle.
    const auto replies = std::make_shared<std::atomic<int>>(0);
    Sandbox().With([&](KilnSandbox::Context& context) {
        context.Route(kVersionPath, [replies](const KilnSandbox::Request&) {
            if (replies->fetch_add(1) == 0)
                return KilnSandbox::Response{.body =
                                                 R"({"errno":0,"data":{"pad":")" + std::string(7 << 20, 'x') + "\"}}"};
            const std::string third(300 << 10, 'x');
            return KilnSandbox::Response{.body = R"({"errno":7,"error":")" + third + R"(","data":{"pad":")" + third +
                                                 "\"}}"};
        });
    });
    const auto awaitRefusal = [&] {
        std::vector<std::string> errors;
        Await("the refusal", [&] {
            std::ranges::move(TakeErrors(), std::back_inserter(errors));
            return std::ranges::any_of(errors, [](const std::string& line) {
                return line.find("is longer than 524288 bytes") != std::string::npos;
            });
        });
        AwaitVisible("RetryButton", 60);
        EXPECT_THAT(TakeRequestPaths(kVersionPath), SizeIs(1));
        TakeErrors();
    };
    driver->Start({.game = "Quillon"});
    awaitRefusal();
    driver->Tap("RetryButton");
    awaitRefusal();
}

TEST_F(LongHostTexts, LongFieldsOfPublicationsAndOfTheViewersActionsAreNotLoggedOrReportedWhole) {
    const std::string longField(200 << 10, 'z');
    EnterGame({.game = "Zambo"});
    Sandbox().SetFault({.path = kEventPath, .kind = FaultKind::Status});
    driver->Wait(3);
    TakeLongest();
    Sandbox().With([&](KilnSandbox::Context& context) {
        context.Get<KilnSandbox::Channels>().Publish("poker:three", {{"action", "pokerThreeIncreaseInvest"},
                                                                     {"content", {{"my", KilnSandbox::Json::object()}}},
                                                                     {"pad", longField}});
    });
    driver->Wait(3);
    // A name that is no game's closes the game on view.
    host->Deliver("OnAppInitiativeCall", R"({"api":"kiln.kilnlobby.endCurrentGame","data":")" + longField + R"("})");
    AwaitLoadState(3);
    driver->Wait(3);
    const Longest zambo = TakeLongest();
    RecordProperty("longestZamboLineOrReport", std::to_string(zambo.text));
    EXPECT_LE(zambo.text, kLargestFile);
    EXPECT_LE(zambo.quote, 2048U);
    // The reports that could not be sent are cached when the lobby comes back.
    ASSERT_THAT(ReportCaches(), Not(IsEmpty()));
    for (const Path& cache : ReportCaches()) {
        EXPECT_LE(Files::Size(cache), kLargestFile) << cache;
        RecordProperty("cacheBytes", std::to_string(Files::Size(cache).value_or(0)));
    }
    Sandbox().SetFault({.path = kEventPath, .kind = FaultKind::None});

    EnterGame({.game = "Orvik"});
    AwaitVisible("lower_teeth.001", 60);
    TakeLongest();
    const auto viewerAction = [&](const std::string& action, const std::string& data) {
        host->Deliver("OnAppInitiativeCall", R"({"api":"kiln.kilnlobby.orvik","data":{"action":")" + action +
                                                 R"(","callbackId":")" + longField + R"(","data":)" + data + "}}");
        driver->Wait(3);
    };
    viewerAction("playAnimator", R"({"animatorName":"orvik_open","pad":")" + longField + R"("})");
    viewerAction("playAnimator", R"({"animatorName":")" + longField + R"("})");
    viewerAction("showElement", R"({"elementName":")" + longField + R"("})");
    viewerAction(longField, "{}");
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(3), Each(SizeIs(Le(kLargestFile)))));
    const Longest orvik = TakeLongest();
    RecordProperty("longestOrvikLineOrReport", std::to_string(orvik.text));
    EXPECT_LE(orvik.text, kLargestFile);
    EXPECT_LE(orvik.quote, 2048U);
}

}  // namespace
}  // namespace Kiln::Testing
