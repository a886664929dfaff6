/*
 * Tests the two channels that send analytics, reports and tracking events, against a sandbox that
 * plays the server. Launch configures both for a game; LeaveGame makes them store what is unsent,
 * and Restart begins a new run that must take it up again. SetServerDown and SetFault decide how
 * requests fare, RunFor gives time for attempts and retries, and Delivered or DeliveredNames
 * drains the requests made since the last look. The central rule is that each event arrives
 * exactly once, in spite of failures, returns and restarts, within the bounds on size and number.
 */
#include <nlohmann/json.hpp>
#include <thread>

#include "framework/FrameworkTest.h"
#include "framework/analytics/EventReportManager.h"
#include "framework/analytics/EventTrackingManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/extensions/FilesExtension.h"
#include "platform/base/Preferences.h"
#include "sandbox/Sandbox.h"
#include "sandbox/services/Analytics.h"

namespace KavriFramework {
namespace {

using KilnSandbox::FaultKind;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing::UnorderedElementsAre;

constexpr const char* kEventPath = "/api/app/event";

class AnalyticsChannels : public FrameworkTest {
protected:
    // The sandbox is a member, so it is already built when this body asks for its settings.
    AnalyticsChannels() { options.settings = Files::Read(sandbox.SettingsFile()); }

    bool PumpPeers() override { return sandbox.Poll(); }

    // Tests fetch the managers anew for each use, so that no reference is held over LeaveGame or
    // Restart.
    static Ref<EventReportManager> Reports() { return EventReportManager::Instance(); }
    static Ref<EventTrackingManager> Tracking() { return EventTrackingManager::Instance(); }

    // Gives both channels the same game, user and address. Events sent earlier wait until this has
    // been called, and calling it twice must not send anything twice.
    void Launch(const std::string& game) {
        const std::string url = Settings::RequireText("analyticsHosts/test") + kEventPath;
        Reports()->SetAppName(game).SetUserId(7).SetEnvironment("TEST").SetResVersion("2").SetCodeVersion("3");
        Reports()->SetLogServerUrl(url).SetSaveCacheRootPath(folder / "cache");
        Tracking()->SetEventTrackingInfo(game, url, "TEST", 7, "3");
    }

    void SetServerDown(bool isDown) { sandbox.SetFault({kEventPath, isDown ? FaultKind::Status : FaultKind::None}); }

    /// One report and one tracking event.
    static void Send(const std::string& name) {
        // The two channels take details in different forms: a report wants JSON, a tracking event
        // a list of name:value pairs.
        Reports()->Report("report " + name, "{}");
        Tracking()->TriggerEvent({"track " + name, ""});
    }

    /// The envelopes that the server has accepted, once there has been time to send them.
    std::vector<Json> Delivered() {
        RunFor(0.5);
        std::vector<Json> envelopes;
        // Taking the requests empties the sandbox's list, so each call sees only what came since
        // the previous one. Refused requests are dropped here for good.
        for (const auto& request : sandbox.TakeRequests())
            if (request.status == 200) envelopes.push_back(ParseJson(request.body));
        return envelopes;
    }

    /// How often the server has taken in an event of that name, over all runs.
    int ReceivedCount(const std::string& event) {
        int count = 0;
        // Asks the server's own store instead of the request list, so an event also counts if its
        // reply never reached the client.
        sandbox.With([&](KilnSandbox::Context& context) {
            for (const auto& envelope : context.Get<KilnSandbox::Analytics>().Envelopes())
                for (const auto& each : envelope["events"]) count += each["event"] == event ? 1 : 0;
        });
        return count;
    }

    std::vector<std::string> DeliveredNames() {
        std::vector<std::string> names;
        for (const Json& envelope : Delivered())
            for (const Json& event : envelope["events"]) names.push_back(event["event"]);
        return names;
    }

    // Follows the test's clock, converted from milliseconds to seconds, so that delays pass only
    // as the test runs on.
    KilnSandbox::Sandbox sandbox{{.dataFolder = folder / "sandbox", .clock = [this] { return WallMs() / 1000.0; }}};
};

TEST_F(AnalyticsChannels, EachHasItsOwnServiceNameTimeUnitAndDetails) {
    Launch("Zambo");
    const std::int64_t nowMs = WallMs();
    // The caller's infoExtra is replaced by the channel's own, which is written after the other
    // details.
    Reports()->ReportLog(R"({"infoExtra":1,"a":2})");
    // A text that is no JSON object is wrapped whole under the name "details".
    Reports()->ReportLog("[not an object]");
    const std::vector<Json> reports = Delivered();
    ASSERT_EQ(reports.size(), 2U);
    const std::string extra =
        R"("infoExtra":{"appName":"Zambo","userId":7,"resVersion":"2","codeVersion":"3","env":"TEST"})";
    EXPECT_THAT(reports[0].dump(), StartsWith(R"({"clientOs":"Android","clientOsVersion":")"));
    EXPECT_THAT(reports[0].dump(), HasSubstr(R"("service":"Kavri","appName":"Zambo","appVersion":"3","deviceId":")"));
    EXPECT_EQ(reports[0]["events"].dump(),
              fmt::format(R"([{{"event":"KilnLog","eventTime":{},"details":{{"a":2,{}}}}}])", nowMs, extra));
    EXPECT_EQ(reports[1]["events"][0]["details"].dump(), R"({"details":"[not an object]",)" + extra + "}");

    // Without a game name the error raised by the next line is not sent as a report, which leaves
    // one envelope to check.
    Reports()->SetAppName("");
    // The pairs with two colons or none are left out. The userId collides with the channel's own,
    // so 7 stays and an error is logged. In the name, the first marker arrives as a comma and the
    // second as a colon, giving "a,b:c".
    Tracking()->TriggerEvent({"won", "level:3,name:a__COLON__b__COMMA__c,x:1:2,y,userId:5"});
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Log(userId:5) Error ")));
    const std::vector<Json> tracked = Delivered();
    ASSERT_EQ(tracked.size(), 1U);
    EXPECT_EQ(tracked[0]["service"], "kavri");
    // Tracking counts time in seconds, where the reports above use milliseconds.
    EXPECT_EQ(tracked[0]["events"].dump(), R"([{"event":"won","eventTime":1700000000,"details":)"
                                           R"({"logType":"Log","userId":"7","level":"3","name":"a,b:c"}}])");
}

TEST_F(AnalyticsChannels, EventsWaitForTheConfigurationAndEachGetsThreeAttemptsASecondApart) {
    Send("early");
    EXPECT_THAT(Delivered(), IsEmpty());
    Launch("Zambo");
    SetServerDown(true);
    Send("next");
    // Each channel sends one event at a time. "early" is tried at about 0, 1 and 2 seconds and
    // "next" at 2, 3 and 4, so the third window of 0.9 seconds holds both: 4 requests instead of
    // 2. The last window shows that nobody tries a fourth time.
    for (const std::size_t requests : {2U, 2U, 4U, 2U, 2U, 0U}) {
        RunFor(requests == 0 ? 2 : 0.9);
        EXPECT_EQ(sandbox.TakeRequests().size(), requests);
    }

    SetServerDown(false);
    // Only the report channel is told to send its failures again, so no tracking event is
    // delivered.
    Reports()->ReSubmitFailedReportData();
    EXPECT_THAT(DeliveredNames(), ElementsAre("report early", "report next"));
}

TEST_F(AnalyticsChannels, ARepeatedErrorIsCountedWhileItsReportWaits) {
    const auto countsDelivered = [&] {
        std::vector<int> counts;
        for (const Json& envelope : Delivered()) counts.push_back(envelope["events"][0]["details"]["logCount"]);
        return counts;
    };
    Launch("Zambo");
    // Five equal errors make a single report with a logCount of 5, and the warning makes none.
    for (int i = 0; i < 5; ++i) Log::Exception("boom", "here");
    Log::Warning("not reported");
    EXPECT_THAT(countsDelivered(), ElementsAre(5));

    // Once sent, it is reported anew; cached, it is counted in the cache.
    Log::Exception("boom", "here");
    LeaveGame();
    // Raised on another thread while the game is left; joining it makes sure that the error has
    // been counted before the next check.
    std::jthread([] { Log::Exception("boom", "here"); }).join();
    EXPECT_THAT(countsDelivered(), IsEmpty());
    // Five, one and one errors were logged, although fewer reports were made of them.
    EXPECT_EQ(TakeErrors().size(), 7U);
    Restart();
    Launch("Zambo");
    EXPECT_THAT(countsDelivered(), ElementsAre(2));
}

TEST_F(AnalyticsChannels, ARepeatedErrorIsCountedOnItsReportWhileItWaitsInEitherQueueOrInTheCache) {
    SetServerDown(true);
    Launch("Zambo");
    const auto repeat = [](int times) {
        for (int i = 0; i < times; ++i) Log::Exception("boom", "here");
    };
    repeat(1);
    // Three seconds use up all three attempts, which moves the report to the failed ones.
    RunFor(3);
    repeat(2);  // on the failed report
    LeaveGame();
    repeat(3);  // in the cache
    LeaveGame();
    repeat(4);  // in the cache, counted at the quit
    Restart();

    Launch("Zambo");
    repeat(5);  // on the report loaded from the cache, before it is sent
    RunFor(0.5);
    repeat(7);  // while it is being sent
    RunFor(3);
    repeat(6);  // on it as it failed again
    SetServerDown(false);
    // One delayed request keeps the last attempt under way for two seconds. It is set after the
    // server is up again, since it replaces the fault for the same path.
    sandbox.SetFault({.path = kEventPath, .kind = FaultKind::Delay, .times = 1, .value = 2});
    Reports()->ReSubmitFailedReportData();
    RunFor(1);
    repeat(8);  // while its last attempt is on its way, and then arrives
    RunFor(3);
    std::vector<int> counts;
    for (const Json& envelope : Delivered()) {
        for (const Json& event : envelope["events"]) {
            if (event["event"] == "KilnErrorOrException") counts.push_back(event["details"]["logCount"]);
        }
    }
    // All repeats up to the last attempt add up on one report: 1 + 2 + 3 + 4 + 5 + 7 + 6 = 28. The
    // 8 come when its body has already left, so they need a report of their own.
    EXPECT_THAT(counts, ElementsAre(28, 8));
    TakeErrors();
}

/// An earlier version's cache: the same enciphered list, with no bound.
std::string EarlierCache(int reports) {
    std::string json = "[";
    for (int report = 0; report < reports; ++report) {
        json += fmt::format(
            R"({}{{"clientOs":"Linux","clientOsVersion":"6","clientModel":"pc","service":"Kavri","appName":"Zambo",)"
            R"("appVersion":"3","deviceId":"d","environment":"TEST","events":[{{"event":"old {}","eventTime":1,)"
            R"("details":{{"infoExtra":{{"appName":"Zambo"}}}}}}]}})",
            report ? "," : "", report);
    }
    return EncryptTool::GetAesEncryptAuto(json + "]");
}

TEST_F(AnalyticsChannels, TheCacheKeepsTheNewestReportsThatFitItsBoundsAlsoFromAnEarlierVersionsFile) {
    FilesExtension::WriteStrToTxtFile((folder / "cache/sfrdp").string(), EarlierCache(150));
    Launch("Zambo");
    RunFor(5);
    std::vector<std::string> names = DeliveredNames();
    ASSERT_EQ(names.size(), EventReportManager::kMostCachedReports);
    // Of 150 stored reports the newest 100 remain, numbers 50 to 149, still in their old order.
    EXPECT_EQ(names.front(), "old 50");
    EXPECT_EQ(names.back(), "old 149");

    // Of reports of 10 KB each, the last four fit.
    Reports()->SetLogServerUrl("");
    for (int report = 0; report < 10; ++report)
        Reports()->Report(fmt::format("large {}", report), DumpJson(Json{{"text", std::string(10'000, 'x')}}));
    LeaveGame();
    // Ten reports of over 10,000 bytes cannot fit in 65,536, so the older ones must give way.
    EXPECT_LE(Files::Size(folder / "cache/sfrdp").value_or(0), 64U << 10);
    Restart();
    Launch("Zambo");
    EXPECT_THAT(DeliveredNames(), ElementsAre("large 6", "large 7", "large 8", "large 9"));

    // The reports that wait in memory are bounded too, also in bytes. An error whose report was pushed out is
    // reported anew, and its repeats are counted on the report that waits.
    Reports()->SetLogServerUrl("");
    // This report is the oldest in the queue and is therefore the first to be pushed out by the
    // large ones.
    Log::Exception("boom", "here");
    // Each text stays below the 16,384 bytes at which texts are cut, so three fields are needed to
    // reach 45,000 bytes per report.
    const std::string third(15'000, 'x');
    // The division gives how many would fit by their texts alone; five more make sure that the
    // bound is passed.
    const int reports = EventReportManager::kMostQueuedBytes / (3 * third.size()) + 5;
    for (int report = 0; report < reports; ++report)
        Reports()->Report(fmt::format("large {}", report), DumpJson(Json{{"a", third}, {"b", third}, {"c", third}}));
    for (int i = 0; i < 3; ++i) Log::Exception("boom", "here");
    Launch("Zambo");
    Reports()->Report("late", "{}");
    std::vector<std::string> waited;
    std::size_t bytes = 0;
    for (const Json& envelope : Delivered()) {
        const Json& event = envelope["events"][0];
        // Appends the count to the name. An event without one gives "null", as in "latenull".
        waited.push_back(event["event"].get<std::string>() + event["details"].value("logCount", Json()).dump());
        bytes += envelope.dump().size();
    }
    ASSERT_GE(waited.size(), 10U);
    EXPECT_LT(waited.size(), reports);
    EXPECT_LE(bytes, EventReportManager::kMostQueuedBytes);
    // The newest large report survives, followed by the error reported anew with its three repeats
    // and by the late report, so the order of arrival is kept.
    EXPECT_EQ(waited[waited.size() - 3], fmt::format("large {}null", reports - 1));
    EXPECT_THAT(std::vector(waited.end() - 2, waited.end()), ElementsAre("KilnErrorOrException3", "latenull"));
    TakeErrors();
}

TEST_F(AnalyticsChannels, TwoGamesAndAQuitWithTheServerDownLoseNothingAndRepeatNothing) {
    SetServerDown(true);
    Launch("Zambo");
    Send("failed");
    // Lets "failed" use up its attempts. "waiting" is then left without any time to be sent, and
    // "retrying" is left between its first and second attempt, so all three stages are stored.
    RunFor(3);
    Send("waiting");
    LeaveGame();
    Launch("Quillon");
    Send("retrying");
    RunFor(0.5);
    LeaveGame();
    Restart();

    // A run that takes them up and fails again keeps them too.
    Launch("Zambo");
    // The second launch must not load the stored events a second time.
    Launch("Zambo");
    LeaveGame();
    Restart();

    SetServerDown(false);
    std::vector<std::string> names;
    // The second run would reveal events that were delivered but kept in a store.
    for (int run = 0; run < 2; ++run) {
        for (const std::string game : {"Zambo", "Quillon", "Zambo"}) {
            Launch(game);
            Launch(game);
            Tracking()->TriggerEvent({"start", ""});
            // Leaves out the marker event of each launch, so only the events of the earlier runs
            // remain.
            std::ranges::remove_copy(DeliveredNames(), std::back_inserter(names), "start");
            LeaveGame();
        }
        Restart();
    }
    EXPECT_THAT(names, UnorderedElementsAre("report failed", "report waiting", "report retrying", "track failed",
                                            "track waiting", "track retrying"));
}

TEST_F(AnalyticsChannels, AReportInFlightAtTheLastReturnArrivesOnceWhetherOrNotTheServerTookIt) {
    struct Case {
        const char* name;
        bool isBatched;
        bool failsFirst;     ///< Whether the attempt at the return is a retry.
        FaultKind inFlight;  ///< Stall: the server never takes it; Delay: it takes it after the return.
    };
    const auto send = [](const Case& scene) {
        if (scene.isBatched) {
            Reports()->CacheReport(scene.name, "{}");
            Reports()->SubmitCacheReport();
        } else {
            Reports()->Report(scene.name, "{}");
        }
    };
    // A lost attempt must be repeated after the restart, while a taken one must not, although the
    // game was left before the answer in both cases.
    for (const Case& scene :
         {Case{"first attempt lost", false, false, FaultKind::Stall},
          Case{"first attempt taken", false, false, FaultKind::Delay},
          Case{"retry lost", false, true, FaultKind::Stall}, Case{"retry taken", false, true, FaultKind::Delay},
          Case{"batch lost", true, false, FaultKind::Stall}, Case{"batch taken", true, false, FaultKind::Delay},
          Case{"batch retry taken", true, true, FaultKind::Delay}}) {
        SCOPED_TRACE(scene.name);
        Launch("Zambo");
        // Refuses one request only, so that the attempt under way at the return is the second.
        if (scene.failsFirst) sandbox.SetFault({.path = kEventPath, .kind = FaultKind::Status, .times = 1});
        send(scene);
        if (scene.failsFirst) RunFor(0.5);
        const bool isTaken = scene.inFlight == FaultKind::Delay;
        sandbox.SetFault({.path = kEventPath,
                          .kind = scene.inFlight,
                          .times = 1,
                          .value = isTaken ? std::optional(2.0) : std::nullopt});
        // A retry comes a second after the failure: 0.5 seconds have passed, and 0.7 more bring it
        // onto its way. A first attempt needs only a moment.
        RunFor(scene.failsFirst ? 0.7 : 0.1);
        // Status 0 marks a request that has had no answer yet.
        ASSERT_EQ(sandbox.TakeRequests().back().status, 0) << "the attempt is on its way";
        LeaveGame();
        // Outlasts the two seconds of delay, so the server takes the attempt and its answer
        // arrives after the return.
        if (isTaken) RunFor(3);
        Restart();
        sandbox.SetFault({.path = kEventPath, .kind = FaultKind::None});
        Launch("Zambo");
        // A batch is not sent by itself after a restart; for single reports this call has nothing
        // to add.
        Reports()->SubmitCacheReport();
        RunFor(0.5);
        EXPECT_EQ(ReceivedCount(scene.name), 1);
        LeaveGame();
        Restart();
        TakeErrors();
    }
}

TEST_F(AnalyticsChannels, AFailedSaveKeepsTheReportsForTheNextReturn) {
    ForEachFailingFileOperation([&] {
        Launch("Zambo");
        Reports()->Report("first", "{}");
        LeaveGame();
        Reports()->Report("second", "{}");
        // The save fails while "second" is waiting, so the report has to stay in memory for the
        // LeaveGame that follows.
        WithFailure([&] { Reports()->Dispose(false); });
        LeaveGame();
        TakeErrors();
        Restart();

        Launch("Zambo");
        std::vector<std::string> names = DeliveredNames();
        // The failed file operation may itself be reported as an error, which is not what is
        // checked here.
        std::erase(names, "KilnErrorOrException");
        // Extra deliveries are allowed, but neither report may be lost.
        EXPECT_THAT(names, testing::IsSupersetOf({"first", "second"}));
        Restart();
    });
}

TEST_F(AnalyticsChannels, ABatchKeepsItsEventsOverAFailureAndARestart) {
    Launch("Zambo");
    SetServerDown(true);
    Reports()->CacheReport("failed", "{}");
    Reports()->SubmitCacheReport();
    // Added while the first batch is on its way, so it has to stay apart from that request and
    // still follow it in order.
    Reports()->CacheReport("meanwhile", "{}");
    RunFor(3);
    Reports()->CacheReport("collected", "{}");
    LeaveGame();
    // Leaving twice must neither store the batch twice nor empty it.
    LeaveGame();
    Restart();

    SetServerDown(false);
    Launch("Zambo");
    // A restored batch waits for SubmitCacheReport even though the server is up and the game is
    // configured.
    EXPECT_THAT(Delivered(), IsEmpty());
    Reports()->SubmitCacheReport();
    EXPECT_THAT(DeliveredNames(), ElementsAre("failed", "meanwhile", "collected"));
}

// Callers cut the outside texts that they quote; these are texts that no caller cut.
TEST_F(AnalyticsChannels, LongTextsAreLoggedReportedAndSentAgainAsTheirStartAndLength) {
    const std::string megabyte(1 << 20, 'x');
    // Texts are cut to 16,384 bytes, and the note after them gives the full length of 1 << 20
    // bytes.
    const std::string cut = std::string(16384, 'x') + "…(1048576 bytes)";
    const std::string oldEnvelope = DumpJson(Json::array(
        {{{"appName", "Zambo"},
          {"appVersion", "2"},
          {"events", {{{"event", "KilnLog"}, {"eventTime", 1}, {"details", {{"d", megabyte}, {"n", 1}}}}}}}}));
    // Written straight to the cache file, so the long text reaches the loading code uncut.
    Files::Write(folder / "cache/sfrdp", EncryptTool::GetAesEncryptAuto(oldEnvelope));
    Launch("Zambo");
    Log::Error("failed: " + megabyte);
    // Only the long text inside the object is shortened; the object stays valid JSON and keeps its
    // code.
    Reports()->ReportLog(DumpJson(Json{{"body", std::string(20000, 'x')}, {"code", 7}}));
    Reports()->ReportLog(megabyte);

    // The 8 bytes of "failed: " count towards the limit, which leaves 16,376 for the rest and
    // makes the full length 1,048,584.
    EXPECT_THAT(TakeErrors(), ElementsAre("failed: " + std::string(16376, 'x') + "…(1048584 bytes)"));
    std::vector<Json> details;
    for (const Json& envelope : Delivered()) {
        EXPECT_LE(envelope.dump().size(), 20000U);
        details.push_back(envelope["events"][0]["details"]);
        // These two fields are removed because they are not part of the comparison below.
        details.back().erase("infoExtra");
        details.back().erase("stackTrace");
    }
    EXPECT_THAT(details, ElementsAre(Json{{"d", cut}, {"n", 1}},
                                     Json{{"logType", "Error"},
                                          {"condition", "failed: " + std::string(16376, 'x') + "…(1048584 bytes)"},
                                          {"logCount", 1}},
                                     Json{{"body", std::string(16384, 'x') + "…(20000 bytes)"}, {"code", 7}},
                                     Json{{"details", cut}}));
    // A cut text with its note takes 16,402 bytes, so the bound leaves a little room for a prefix.
    for (const std::string& line : TakeLog()) EXPECT_LE(line.size(), 16420U);
}

TEST_F(AnalyticsChannels, DamagedStoresAreReportedAndDiscarded) {
    // An empty cache file and a list that breaks off: each channel has to report its own damaged
    // store and go on.
    Files::Write(folder / "cache/sfrdp", "");
    Preferences::SetString("kiln.Zambo.fail", "[{");
    Launch("Zambo");
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("读取本地缓存日志队列失败【path："),
                                          StartsWith("解析上报埋点数据失败, unsendFailLogs = [{")));
    EXPECT_FALSE(Files::Exists(folder / "cache/sfrdp"));
    LeaveGame();
    // Leaving the game overwrites the broken text with a valid empty list, so the next run has
    // nothing to complain about.
    EXPECT_EQ(Preferences::GetString("kiln.Zambo.fail"), "[]");
}

}  // namespace
}  // namespace KavriFramework
