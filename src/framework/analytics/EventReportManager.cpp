/*
 * Wraps events in JSON envelopes and posts them to the log server one by one from a wait queue; a
 * report whose attempts all fail moves to a failed queue until ReSubmitFailedReportData puts it
 * back. Events given to CacheReport take a second path: they gather in one shared envelope, which
 * SubmitCacheReport sends whole. Error lines come in through a log hook and become reports too,
 * with ErrorRepeats counting their repeats. Dispose saves unsent work to two cache files, which
 * the first call of SetSaveCacheRootPath reads back. The app name and code version must be set
 * before an event is accepted.
 */
#include "framework/analytics/EventReportManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "framework/analytics/EnvelopePost.h"
#include "framework/analytics/ErrorRepeats.h"
#include "framework/analytics/ReportCache.h"
#include "framework/bridge/AppBridge.h"
#include "framework/extensions/BuildPath.h"
#include "framework/extensions/DebugManager.h"
#include "platform/base/Files.h"
#include "platform/base/Guard.h"
#include "platform/base/Threads.h"

namespace KavriFramework {
namespace {

/// Details up to this long are read as JSON and keep their form; longer ones, which some caller forgot to cut, travel
/// as the start of their text. Either way no event's details come to much more than this.
constexpr std::size_t kLongestDetails = 3 * Strings::kLongestText;

/// `details` with every text within it cut; when it is still longer than `kLongestDetails`, the start of its JSON text.
Json Bounded(Json details) {
    CutLongTexts(details, Strings::kLongestText);
    const std::string text = DumpJson(details);
    // Cutting each text is not enough when there are many: four texts just under kLongestText
    // still come to more than three times that.
    if (text.size() <= kLongestDetails) return details;
    return {{"details", Strings::Excerpt(text, Strings::kLongestText)}};
}

/// The details of a new event as an object: the text read as JSON, or else {"details": the text}, both bounded.
Json DetailsObject(std::string_view details) {
    std::optional<Json> parsed = details.size() <= kLongestDetails ? TryParseJson(details) : std::nullopt;
    // JSON that is not an object is wrapped as text, so "[1]" becomes {"details": "[1]"}.
    // WithInfoExtra needs an object to add its key to.
    if (parsed && parsed->is_object()) return Bounded(std::move(*parsed));
    return {{"details", Strings::Excerpt(details, Strings::kLongestText)}};
}

/// An event as it may be sent again: one read from a cache that an earlier version wrote may hold texts whole.
void BoundDetails(EventReportManager::EventData& event) {
    // Shorter JSON cannot hold a text above the limit, as escaping only lengthens a text, so it
    // need not be parsed.
    if (event.details.text.size() <= Strings::kLongestText) return;
    std::optional<Json> details = TryParseJson(event.details.text);
    event.details.text =
        DumpJson(details ? Bounded(std::move(*details))
                         : Json{{"details", Strings::Excerpt(event.details.text, Strings::kLongestText)}});
}

void BoundDetails(EventReportManager::Envelope& envelope) {
    if (!envelope) return;
    for (EventReportManager::EventData& event : envelope->events) BoundDetails(event);
}

void LogLine(std::string_view line) {
    DebugManager::Log(line, kReportLogTag);
}

constexpr ReportCacheBounds kCacheBounds{EventReportManager::kMostCachedReports, EventReportManager::kMostCachedBytes};

ReportCache<EventReportManager::Envelope> EnvelopeCache(const std::string& path) {
    return {path, kCacheBounds, &BoundDetails};
}

ReportCache<EventReportManager::EventData> BatchEventCache(const std::string& path) {
    return {path, kCacheBounds, &BoundDetails};
}

template <class T>
void Append(std::vector<T>& list, const std::vector<T>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

}  // namespace

std::string EventReportManager::EventData::ToString() const {
    return fmt::format("event: {}, eventTime: {}, details: {}", event, eventTime, details.text);
}

EventReportManager::EventReportData& EventReportManager::EventReportData::AddEventData(EventData data) {
    events.push_back(std::move(data));
    return *this;
}

std::string EventReportManager::EventReportData::ToString() const {
    return Describe(DebugManager::ToDetailString(events, ","));
}

// ErrorRepeats keeps references to both queues and searches them itself, so code here changes the
// queues in place and a report's errorKey must be right while it waits.
EventReportManager::EventReportManager()
    : m_repeats(std::make_unique<ErrorRepeats>(m_eventReportWaitQueue, m_eventReportFailedQueue)) {}

// Defined here, where ErrorRepeats is a complete type, as the unique_ptr needs to delete it.
EventReportManager::~EventReportManager() = default;

bool EventReportManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::EventReportManager;
    m_device = AnalyticsHeader::OfThisDevice("Kavri");
    return TreeNodeMono::Init(parameter);
}

bool EventReportManager::Dispose(bool isForceClearAll) {
    if (isForceClearAll) {
        // Saving comes first, while the queues still hold their reports. The log hook goes before
        // the counts and queues are cleared, so that a late error line cannot fill them again.
        SaveEnvelopes(true);
        SaveBatchEvents(true);
        OnDisable();
        StopAllRoutines();
        m_repeats->Clear();
        m_eventReportWaitQueue.clear();
        m_eventReportFailedQueue.clear();
        m_eventReportDataEventsWaitQueue.clear();
        m_eventReportDataEventsFailedQueue.clear();
        m_eventReportDataCache.reset();
    } else {
        SaveEnvelopes(false);
        SaveBatchEvents(false);
    }
    return TreeNodeMono::Dispose(isForceClearAll);
}

void EventReportManager::OnEnable() {
    m_logHook = [self = Ref(this)](const LogEntry& entry) {
        if (entry.level < LogLevel::Error) return;
        // The texts are copied because a posted report runs after the listener has returned.
        const auto report = [self, condition = std::string(entry.message), stack = std::string(entry.stack),
                             level = entry.level] {
            // Checked when the report runs: by then the component may be gone, or OnDisable may
            // have cleared the hook.
            if (self && self->m_logHook) self->KilnErrorListener(condition, stack, level);
        };
        // ErrorRepeats and the queues belong to the main thread, so a line from another thread is
        // posted there.
        MainThread::IsCurrent() ? report() : MainThread::Post(report);
    };
    Log::AddListener(m_logHook);
}

void EventReportManager::OnDisable() {
    // The member is null before the listener is removed, which also silences reports that are
    // posted but have not run.
    Log::RemoveListener(std::exchange(m_logHook, nullptr));
}

EventReportManager& EventReportManager::SetAppName(std::string value) {
    m_appName = std::move(value);
    return *this;
}

EventReportManager& EventReportManager::SetCodeVersion(std::string value) {
    m_codeVersion = std::move(value);
    return *this;
}

EventReportManager& EventReportManager::SetEnvironment(std::string value) {
    m_environment = std::move(value);
    return *this;
}

EventReportManager& EventReportManager::SetResVersion(std::string value) {
    m_resVersion = std::move(value);
    return *this;
}

EventReportManager& EventReportManager::SetUserId(int value) {
    m_userId = value;
    return *this;
}

EventReportManager& EventReportManager::SetIsBridge(bool value) {
    m_isBridge = value;
    return *this;
}

// Setting the address does not start the sender. Reports that wait for it leave with the next
// Report, ReSubmitFailedReportData or loaded cache; a sender that runs already uses it from its
// next attempt.
EventReportManager& EventReportManager::SetLogServerUrl(std::string value) {
    m_logServerUrl = std::move(value);
    return *this;
}

EventReportManager& EventReportManager::SetSaveCacheRootPath(const std::string& root) {
    const std::string folder = root.empty() ? BuildPath::PersistentFolder() : root;
    m_saveFailedReportDataPath = folder + "/sfrdp";
    m_saveCacheEventsPath = folder + "/scep";
    // The caches are loaded once; a later call only changes where the next save goes.
    if (!std::exchange(m_areCacheFilesLoaded, true)) {
        // A failure here is logged and the caches are loaded all the same.
        Guard([&] { Kiln::Files::RemoveAbandonedWrites(folder); },
              [&](const Failure& failure) {
                  DebugManager::LogError(
                      fmt::format("Cannot remove abandoned writes【path：{}】. InfoMsg:{}", folder, failure.message),
                      kReportLogTag);
              });
        LoadEnvelopes();
        LoadBatchEvents();
    }
    return *this;
}

EventReportManager::Envelope EventReportManager::Report(const std::string& eventName, std::string_view details,
                                                        bool isReportByApp) {
    // With the bridge on, the app takes the event over and nothing is queued here. The null tells
    // KilnErrorListener that there is no waiting report to mark with its key.
    if (isReportByApp && m_isBridge) {
        AppBridge::Instance()->Report(eventName, WithInfoExtra(details));
        return nullptr;
    }
    if (!CanReport()) return nullptr;
    const Envelope envelope = MakeEnvelope();
    envelope->AddEventData(MakeEvent(eventName, details));
    std::string json = ToJsonText(envelope);
    LogLine("Report : " + json);
    // The size comes from the text made for the log, which saves Enqueue from writing the JSON
    // again.
    Enqueue(m_eventReportWaitQueue, {envelope, {}, json.size()});
    StartSender();
    return envelope;
}

EventReportManager::Envelope EventReportManager::ReportLog(std::string_view details, bool isReportByApp) {
    return Report(EnumName(EventType::KilnLog), details, isReportByApp);
}

EventReportManager::Envelope EventReportManager::ReportTrack(std::string_view details, bool isReportByApp) {
    return Report(EnumName(EventType::KilnTrack), details, isReportByApp);
}

void EventReportManager::ReSubmitFailedReportData(bool /*isSubmitByApp*/) {
    // The failed queue is emptied first. Its reports join behind those that wait already, and the
    // bounds may push the oldest out.
    for (WaitingReport& failed : std::exchange(m_eventReportFailedQueue, {}))
        Enqueue(m_eventReportWaitQueue, std::move(failed));
    StartSender();
}

void EventReportManager::CacheReport(const std::string& eventName, std::string_view details) {
    if (!CanReport()) return;
    const EventData event = MakeEvent(eventName, details);
    LogLine("CacheReport : " + ToJsonText(event));
    AddToBatch({event});
}

void EventReportManager::CacheReportLog(std::string_view details) {
    CacheReport(EnumName(EventType::KilnLog), details);
}

void EventReportManager::CacheReportTrack(std::string_view details) {
    CacheReport(EnumName(EventType::KilnTrack), details);
}

void EventReportManager::SubmitCacheReport() {
    // While a batch is being sent this does nothing; newer events stay in their wait queue for a
    // later call.
    if (!m_eventReportDataCache || m_batchSender.IsRunning()) return;
    // An empty envelope may still have events beside it, which came or failed during the last
    // sending. Adding nothing moves them in.
    if (m_eventReportDataCache->events.empty()) AddToBatch({});
    if (!m_eventReportDataCache->events.empty()) m_batchSender = StartRoutine(SendBatch());
}

void EventReportManager::KilnErrorListener(std::string_view condition, std::string_view stackTrace, LogLevel logType) {
    if (logType < LogLevel::Error) return;
    const std::string key = ErrorRepeats::KeyOf(condition, stackTrace);
    if (!m_repeats->Note(key)) return;
    const Json details{{"logType", logType == LogLevel::Error ? "Error" : "Exception"},
                       {"condition", condition},
                       {"stackTrace", stackTrace},
                       {"logCount", 1}};
    if (Report(EnumName(EventType::KilnErrorOrException), DumpJson(details)))
        m_eventReportWaitQueue.back().errorKey = key;
}

// Without both values an event is dropped, not held back until they are set.
bool EventReportManager::CanReport() const {
    return !m_codeVersion.empty() && !m_appName.empty();
}

Json EventReportManager::WithInfoExtra(std::string_view details) const {
    Json object = DetailsObject(details);
    // A caller's own "infoExtra" does not survive. Ours is added after the details were bounded,
    // so it is not cut with them.
    object.erase("infoExtra");
    object["infoExtra"] = {{"appName", m_appName},
                           {"userId", m_userId},
                           {"resVersion", m_resVersion},
                           {"codeVersion", m_codeVersion},
                           {"env", m_environment}};
    return object;
}

EventReportManager::EventData EventReportManager::MakeEvent(const std::string& eventName,
                                                            std::string_view details) const {
    return {eventName, Clock::WallMs(), {DumpJson(WithInfoExtra(details))}};
}

// The app's values are copied at this moment, so a later setter does not change an envelope that
// exists.
EventReportManager::Envelope EventReportManager::MakeEnvelope() const {
    const auto envelope = std::make_shared<EventReportData>(EventReportData{m_device});
    envelope->appName = m_appName;
    envelope->appVersion = m_codeVersion;
    envelope->environment = m_environment;
    return envelope;
}

EventReportManager::WaitingReport EventReportManager::TakeWaiting() {
    WaitingReport oldest = std::move(m_eventReportWaitQueue.front());
    m_eventReportWaitQueue.pop_front();
    return oldest;
}

/// A repeat of its error is counted on it again, unless a newer report of that error waits already.
void EventReportManager::AddFailed(WaitingReport failed) {
    m_repeats->Keep(failed.errorKey);
    Enqueue(m_eventReportFailedQueue, std::move(failed));
}

void EventReportManager::Enqueue(std::deque<WaitingReport>& queue, WaitingReport report) {
    // 0 means not measured yet, as for loaded reports and reports of repeats.
    if (report.bytes == 0) report.bytes = ToJsonText(report.envelope).size();
    queue.push_back(std::move(report));
    // Sizes are summed as for a JSON array, with a comma for each report: reports of 100 and 200
    // bytes give 2 + 101 + 201 = 304, and dropping the first leaves 203.
    std::size_t bytes = std::string_view("[]").size();
    for (const WaitingReport& waiting : queue) bytes += waiting.bytes + std::string_view(",").size();
    // The newest report stays even when it alone is over the byte limit.
    while (queue.size() > 1 && (queue.size() > kMostCachedReports || bytes > kMostQueuedBytes)) {
        bytes -= queue.front().bytes + std::string_view(",").size();
        // The key is saved before the report is popped and forgotten only afterwards, because
        // Forget keeps a key that Find still sees in a queue.
        const std::string dropped = std::move(queue.front().errorKey);
        queue.pop_front();
        LogLine("A report was dropped to keep its queue within its bounds");
        m_repeats->Forget(dropped);
    }
}

void EventReportManager::StartSender() {
    // One sender at a time keeps reports in order. Without an address they wait in the queue.
    if (!m_sender.IsRunning() && !m_logServerUrl.empty()) m_sender = StartRoutine(SendWaiting());
}

Task<> EventReportManager::SendWaiting() {
    co_await NextFrame();
    while (!m_eventReportWaitQueue.empty()) {
        // Nothing may suspend between this and BeginSending: the report is in no queue by now, and
        // a repeat of its error would find no place to be counted.
        WaitingReport taken = TakeWaiting();
        // Lets SaveEnvelopes reach the report while no queue holds it.
        m_sending = taken.envelope;
        m_repeats->BeginSending(taken.errorKey);
        const bool isSent =
            co_await Send("Send EventReportData : ", taken.envelope, &EventReportManager::m_isAttemptOnItsWay);
        const std::int64_t repeats = m_repeats->EndSending();
        m_sending.reset();
        if (!isSent) {
            // The report did not arrive, so the repeats go on its own count: 1 with 3 repeats
            // becomes 4. It moves to the failed queue, not back to this one, so the loop ends even
            // when the server is down.
            ErrorRepeats::AddRepeats(taken.envelope, repeats);
            AddFailed(std::move(taken));
        } else if (repeats > 0) {
            // The report has arrived with its old count, so the repeats travel in a new one, which
            // this same loop sends.
            Enqueue(m_eventReportWaitQueue,
                    {ErrorRepeats::RepeatsOf(taken.envelope, repeats), std::move(taken.errorKey)});
        } else {
            m_repeats->Forget(taken.errorKey);
        }
    }
}

Task<> EventReportManager::SendBatch() {
    co_await NextFrame();
    // This shares the envelope with m_eventReportDataCache. AddToBatch leaves its events alone
    // while the sender runs, so the clearing below drops only events that were sent or copied to
    // the failed queue.
    const Envelope batch = m_eventReportDataCache;
    const bool isSent =
        co_await Send("Send Cache EventReportData : ", batch, &EventReportManager::m_isBatchAttemptOnItsWay);
    if (!isSent) Append(m_eventReportDataEventsFailedQueue, batch->events);
    batch->events.clear();
}

Task<bool> EventReportManager::Send(std::string logPrefix, Envelope envelope, bool EventReportManager::* onItsWay) {
    const auto beginAttempt = [&] {
        // The flag is set while an attempt may reach the server and cleared when it fails, so it
        // is false in the pauses. The two senders pass different members, since they can run at
        // the same time.
        this->*onItsWay = true;
        EnvelopePost post{m_logServerUrl, ToJsonText(envelope)};
        LogLine(logPrefix + post.json);
        return post;
    };
    const bool isSent = co_await PostWithRetries(beginAttempt, [&](const std::string&) { this->*onItsWay = false; });
    // Success does not call the failure handler, so the flag is cleared here as well.
    this->*onItsWay = false;
    LogLine("Send Result : " + ToLogText(isSent));
    co_return isSent;
}

void EventReportManager::AddToBatch(const std::vector<EventData>& events) {
    // Made once and used again for later batches, so it keeps the app name, version and
    // environment of its first event.
    if (!m_eventReportDataCache) m_eventReportDataCache = MakeEnvelope();
    Append(m_eventReportDataEventsWaitQueue, events);
    if (m_batchSender.IsRunning()) return;
    // Events that failed go in ahead of the newer ones.
    Append(m_eventReportDataCache->events, std::exchange(m_eventReportDataEventsFailedQueue, {}));
    Append(m_eventReportDataCache->events, std::exchange(m_eventReportDataEventsWaitQueue, {}));
}

void EventReportManager::SaveEnvelopes(bool isQuitting) {
    std::vector<Envelope> unsent;
    for (const WaitingReport& failed : m_eventReportFailedQueue) unsent.push_back(failed.envelope);
    // Between attempts the report can be taken from the sender and saved. During an attempt it is
    // left alone, as it may yet arrive and would then be sent twice; when quitting it is saved
    // anyway, since no later save would catch it.
    const bool isSendingStopped = m_sending && (isQuitting || !m_isAttemptOnItsWay);
    if (isSendingStopped) {
        // Taking the repeats sets their counter to 0, so if the save fails and the sending goes
        // on, they are not added a second time.
        ErrorRepeats::AddRepeats(m_sending, m_repeats->TakeSendingRepeats());
        unsent.push_back(m_sending);
    }
    // The save's own error lines join the queue behind these, and stay.
    for (const WaitingReport& waiting : m_eventReportWaitQueue) unsent.push_back(waiting.envelope);
    const auto stored = EnvelopeCache(m_saveFailedReportDataPath)
                            .Append("Save EventReportData Failed Queue: ", unsent, m_repeats->CachedRepeatsCounter());
    // Nothing has left memory yet, so after a failed save the queues and the sender carry on.
    if (!stored) return;

    m_eventReportFailedQueue.clear();
    if (isSendingStopped) {
        m_sender.Stop();
        m_sending.reset();
        // Clears the sending key, so that Find looks for the error in the cache from now on.
        m_repeats->EndSending();
        m_isAttemptOnItsWay = false;
    }
    // Those lines may have pushed some of these out of the queue already.
    std::erase_if(m_eventReportWaitQueue, [&](const WaitingReport& waiting) {
        // Envelopes are compared by pointer, so an equal report made during the save is kept.
        return std::ranges::find(unsent, waiting.envelope) != unsent.end();
    });
    // What the bounds dropped is forgotten, so that its error is reported anew.
    m_repeats->OnCacheStored(*stored, unsent);
}

void EventReportManager::SaveBatchEvents(bool isQuitting) {
    if (!m_eventReportDataCache) return;
    const bool isBatchStopped = isQuitting || !m_isBatchAttemptOnItsWay;
    std::vector<EventData> unsent;
    // With an attempt on its way the batch stays out of the file: SendBatch will clear its events
    // or move them to the failed queue.
    if (isBatchStopped) unsent = m_eventReportDataCache->events;
    Append(unsent, m_eventReportDataEventsFailedQueue);
    Append(unsent, m_eventReportDataEventsWaitQueue);
    if (!BatchEventCache(m_saveCacheEventsPath).Append("Save Cache Events : ", unsent)) return;

    if (isBatchStopped) {
        m_batchSender.Stop();
        // The stopped routine no longer reaches its own clearing, and the file holds these events
        // now.
        m_eventReportDataCache->events.clear();
        m_isBatchAttemptOnItsWay = false;
    }
    m_eventReportDataEventsFailedQueue.clear();
    m_eventReportDataEventsWaitQueue.clear();
}

void EventReportManager::LoadEnvelopes() {
    const auto stored = EnvelopeCache(m_saveFailedReportDataPath).Take("Load EventReportData Failed Queue: ");
    if (!stored) return;
    for (const Envelope& envelope : *stored) {
        // The same two values that CanReport asks for; an envelope without them is left out.
        if (!envelope || envelope->appVersion.value_or("").empty() || envelope->appName.value_or("").empty()) continue;
        std::string key = ErrorRepeats::KeyOf(envelope);
        // A new line with the same error then counts as a repeat on the loaded report.
        m_repeats->Keep(key);
        Enqueue(m_eventReportWaitQueue, {envelope, std::move(key)});
    }
    StartSender();
}

void EventReportManager::LoadBatchEvents() {
    // This may create the batch envelope, so the app name, code version and environment should be
    // set before SetSaveCacheRootPath is first called.
    if (const auto stored = BatchEventCache(m_saveCacheEventsPath).Take("Load Cache Events : ")) AddToBatch(*stored);
}

}  // namespace KavriFramework
