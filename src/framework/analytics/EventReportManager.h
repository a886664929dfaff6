#pragma once

#include <deque>
#include <memory>

#include "framework/analytics/AnalyticsHeader.h"
#include "framework/tree/TreeNodeMono.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"

namespace KavriFramework {

/// Reports error lines, log lines and track events to the analytics server: one envelope at a time, with three
/// attempts. What is unsent when a game is left, or when the module quits, is saved and sent by the next run; an
/// attempt that is on its way when a game is left finishes first. Main thread only.
///
/// The cache keeps at most `kMostCachedReports` entries and `kMostCachedBytes` of their JSON text, dropping the
/// oldest first. Each queue in memory, the waiting and the failed, keeps as many entries and at most
/// `kMostQueuedBytes`, also dropping the oldest first, but never its newest. An error line that repeats while its
/// report waits, in either queue or in the cache, is counted on that report instead of reported again; one whose report
/// the bounds dropped is reported anew.
///
/// Details are JSON text (`DumpJson`, `ToJsonText`); any text that is no JSON object travels as {"details": text}.
/// Every text within them is cut to `Strings::kLongestText`, and details too long to read travel as their start, so
/// that a report stays bounded even where its caller forgot to cut an outside text; so do reports read from a cache.
class EventReportManager : public TreeNodeMono {
public:
    /// A cache of this many reports covers every distinct error of several sessions; the bytes keep the file, once
    /// enciphered, within 64 KB.
    static constexpr std::size_t kMostCachedReports = 100;
    static constexpr std::size_t kMostCachedBytes = 46 << 10;
    /// About twenty reports of the longest, which a server that is down for a while should not cost more than.
    static constexpr std::size_t kMostQueuedBytes = 1 << 20;

    enum class EventType { KilnErrorOrException = 0, KilnLog = 1, KilnTrack = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(EventType, KilnErrorOrException, KilnLog, KilnTrack)

    struct EventData {
        std::string ToString() const;

        std::string event;
        std::int64_t eventTime = 0;  ///< Unix milliseconds.
        RawJson details;

        BOOST_DESCRIBE_CLASS(EventData, (), (event, eventTime, details), (), ())
    };

    struct EventReportData : AnalyticsHeader {
        EventReportData& AddEventData(EventData data);
        std::string ToString() const;

        std::vector<EventData> events;

        BOOST_DESCRIBE_CLASS(EventReportData, (AnalyticsHeader), (events), (), ())
    };
    using Envelope = std::shared_ptr<EventReportData>;

    EventReportManager();
    ~EventReportManager() override;

    static Ref<EventReportManager> Instance() { return RootManager<EventReportManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Reports are dropped while the app name or the code version is empty, and wait while the URL is.
    EventReportManager& SetAppName(std::string value);
    EventReportManager& SetCodeVersion(std::string value);
    EventReportManager& SetEnvironment(std::string value);
    EventReportManager& SetResVersion(std::string value);
    EventReportManager& SetUserId(int value);
    EventReportManager& SetIsBridge(bool value);
    EventReportManager& SetLogServerUrl(std::string value);
    /// Where unsent reports are kept; empty for the persistent folder. The first call loads them.
    EventReportManager& SetSaveCacheRootPath(const std::string& root);

    /// The queued envelope; null when the event was dropped, or went to the host (`isReportByApp`, when hosted).
    Envelope Report(const std::string& eventName, std::string_view details, bool isReportByApp = false);
    Envelope ReportLog(std::string_view details, bool isReportByApp = false);
    Envelope ReportTrack(std::string_view details, bool isReportByApp = false);
    /// Queues again the envelopes that have failed three times.
    void ReSubmitFailedReportData(bool isSubmitByApp = false);

    /// The batching channel: events collect in one envelope until `SubmitCacheReport`.
    void CacheReport(const std::string& eventName, std::string_view details);
    void CacheReportLog(std::string_view details);
    void CacheReportTrack(std::string_view details);
    void SubmitCacheReport();

    /// Reports an error or exception line, or counts it on its report if that is still waiting.
    void KilnErrorListener(std::string_view condition, std::string_view stackTrace, LogLevel logType);

private:
    class ErrorRepeats;

    struct WaitingReport {
        Envelope envelope;
        std::string errorKey;   ///< Empty unless it reports an error line.
        std::size_t bytes = 0;  ///< Of its JSON text when it was queued.
    };

    bool CanReport() const;
    Json WithInfoExtra(std::string_view details) const;
    EventData MakeEvent(const std::string& eventName, std::string_view details) const;
    Envelope MakeEnvelope() const;
    /// Out of the wait queue; its error key stays until it has been sent or dropped.
    WaitingReport TakeWaiting();
    void AddFailed(WaitingReport failed);
    /// Adds to the back of a queue and drops its oldest entries beyond `kMostCachedReports` and `kMostQueuedBytes`.
    void Enqueue(std::deque<WaitingReport>& queue, WaitingReport report);

    void StartSender();
    Task<> SendWaiting();
    Task<> SendBatch();
    /// Keeps the flag true while an attempt is on its way.
    Task<bool> Send(std::string logPrefix, Envelope envelope, bool EventReportManager::* onItsWay);
    void AddToBatch(const std::vector<EventData>& events);

    /// A quit cuts off an attempt on its way, which is then kept although it may have arrived.
    void SaveEnvelopes(bool isQuitting);
    void SaveBatchEvents(bool isQuitting);
    void LoadEnvelopes();
    void LoadBatchEvents();

    AnalyticsHeader m_device;
    std::string m_appName = "Unknown";
    std::string m_resVersion = "Unknown";
    std::string m_codeVersion = "Unknown";
    std::string m_environment = "Unknown";
    int m_userId = 0;
    bool m_isBridge = false;
    std::string m_logServerUrl;
    std::string m_saveFailedReportDataPath;
    std::string m_saveCacheEventsPath;
    bool m_areCacheFilesLoaded = false;
    Log::Listener m_logHook;

    std::deque<WaitingReport> m_eventReportWaitQueue;
    std::deque<WaitingReport> m_eventReportFailedQueue;
    /// Which errors have a report waiting, in either queue, on its way or in the cache, and their repeats. Behind a
    /// pointer, since its own header needs this one for the records that it counts on.
    std::unique_ptr<ErrorRepeats> m_repeats;
    /// The envelope being sent, from its first attempt to its last.
    Envelope m_sending;
    bool m_isAttemptOnItsWay = false;
    Routine m_sender;

    Envelope m_eventReportDataCache;
    std::vector<EventData> m_eventReportDataEventsWaitQueue;
    std::vector<EventData> m_eventReportDataEventsFailedQueue;
    Routine m_batchSender;
    bool m_isBatchAttemptOnItsWay = false;
};

}  // namespace KavriFramework
