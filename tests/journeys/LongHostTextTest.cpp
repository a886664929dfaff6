#include <algorithm>

#include "host/FrameStats.h"
#include "platform/base/Files.h"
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
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("its text of 31457331 bytes is longer than 8388608 bytes")));

    host->Deliver("OnAppInitiativeCall", GoldChangeOf(7 << 20));
    driver->Wait(1);
    RecordProperty("longestFrameMsAroundAReadText", std::to_string(LongestFrame()));
    EXPECT_THAT(TakeLog(), AllOf(Each(SizeIs(Le(kLargestFile))), Contains(HasSubstr("…(7340083 bytes)"))));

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
    EXPECT_THAT(reports, AllOf(Each(SizeIs(Le(kLargestFile))), Contains(HasSubstr("…(7340083 bytes)")),
                               Contains(HasSubstr("31457331 bytes"))));
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Kiln::Testing
