/*
 * Turns callers' events into envelopes, posts them from a single routine and keeps what could not
 * be sent in the preferences. An event's text is parsed into details, wrapped with the current
 * header and queued; the routine empties the queue from the front and sets failed envelopes aside.
 * SetEventTrackingInfo has to come first, because failLogPrefix is both the storage key and the
 * sign that sending may start. Dispose writes both queues back under that key.
 */
#include "framework/analytics/EventTrackingManager.h"

#include <algorithm>

#include "framework/analytics/EnvelopePost.h"
#include "framework/extensions/DebugManager.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"
#include "platform/base/Preferences.h"

namespace KavriFramework {
namespace {

using Envelopes = std::vector<EventTrackingRequest>;

constexpr std::string_view placeholderForColon = "__COLON__";
constexpr std::string_view placeholderForComma = "__COMMA__";

// Whole seconds, with the rest cut off: 1999 ms gives 1.
std::int64_t UnixSeconds() {
    return Clock::WallMs() / 1000;
}

/// Nothing when the stored text is damaged.
std::optional<Envelopes> ReadStored(const std::string& key) {
    const std::string text = Preferences::GetString(key);
    // Empty text counts as an empty list, so that a key with nothing stored is not reported as
    // damaged.
    auto stored = text.empty() ? Envelopes() : TryFromJsonText<Envelopes>(text);
    // The log lines read `events.front()`, so an envelope without events must not reach the queue.
    if (stored) std::erase_if(*stored, [](const EventTrackingRequest& envelope) { return envelope.events.empty(); });
    return stored;
}

std::string FirstDetails(const EventTrackingRequest& envelope) {
    return DebugManager::ToDetailString(envelope.events.front().details, ",");
}

}  // namespace

std::string EventTrackingRequest::ToString() const {
    return Describe(ToJsonText(events));
}

bool EventTrackingManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::EventTrackingManager;
    return TreeNodeMono::Init(parameter);
}

bool EventTrackingManager::Dispose(bool isForceClearAll) {
    if (isForceClearAll) {
        // The routine is stopped before its envelope is taken back, since it reads `inFlight`
        // itself. The envelope returns to the front because it is older than those waiting.
        // Without a forced clear the routine keeps it, and a failure puts it in the failed queue
        // for a later save.
        sending.Stop();
        if (inFlight) trackingsQueue.push_front(*std::exchange(inFlight, std::nullopt));
    }
    // A failure to save is only logged, so that the base class is still disposed.
    try {
        SaveUnsendLog();
    } catch (const std::exception& failure) {
        DebugManager::LogError(
            fmt::format("序列化上报埋点数据失败, ex = {}, StackTrace = {}", failure.what(), Log::StackTrace()));
    }
    return TreeNodeMono::Dispose(isForceClearAll);
}

void EventTrackingManager::SetEventTrackingInfo(const std::string& appName, std::string turl,
                                                const std::string& environment, int userId,
                                                const std::string& codeVersion) {
    curUserId = userId;
    url = std::move(turl);
    failLogPrefix = "kiln." + appName + ".fail";
    baseInfoRequest = AnalyticsHeader::OfThisDevice("kavri");
    baseInfoRequest.appName = appName;
    baseInfoRequest.appVersion = codeVersion;
    baseInfoRequest.environment = environment;
    // Has to follow the new failLogPrefix, which is the key that it reads.
    CheckUnsendLog();
}

void EventTrackingManager::TriggerEvent(const RealEventTracking& event) {
    TriggerEvents({event});
}

void EventTrackingManager::TriggerEvents(const std::vector<RealEventTracking>& events) {
    std::vector<EventTracking> tracked;
    for (const RealEventTracking& event : events)
        tracked.push_back({event.eventName, UnixSeconds(), GetDictionaryByString(event.data, LogTypeEnum::Log)});
    if (!tracked.empty()) LogEventTracking(std::move(tracked));
}

void EventTrackingManager::TriggerDebugEvent(const std::string& debugStr, LogTypeEnum logType) {
    const std::string name = EnumName(logType);
    LogEventTracking({{name, UnixSeconds(), {{"logType", name}, {"debugStr", debugStr}}}});
}

OrderedMap<std::string, std::string> EventTrackingManager::GetDictionaryByString(const std::string& data,
                                                                                 LogTypeEnum logType) const {
    // These two go in first, so a caller's "userId:5" is refused below as a duplicate and cannot
    // replace the real one.
    OrderedMap<std::string, std::string> details{{"logType", EnumName(logType)}, {"userId", std::to_string(curUserId)}};
    for (const std::string& part : Strings::Split(data, ',')) {
        const std::vector<std::string> pieces = Strings::Split(part, ':');
        // A part needs exactly one colon: "a:b:c" is skipped without a log line.
        if (pieces.size() != 2) continue;
        if (details.contains(pieces[0])) {
            Log::Error(fmt::format("Log({}) Error {}, data = {}", Strings::Excerpt(part), "the key is there already",
                                   Strings::Excerpt(data)));
            continue;
        }
        // The placeholders are replaced only after both splits, so the characters they restore
        // separate nothing: "time:12__COMMA__30" is stored as "12:30" under "time".
        details[pieces[0]] =
            Strings::ReplaceAll(Strings::ReplaceAll(pieces[1], placeholderForColon, ","), placeholderForComma, ":");
    }
    return details;
}

void EventTrackingManager::LogEventTracking(std::vector<EventTracking> events) {
    // The header is copied here, so a later SetEventTrackingInfo does not change envelopes that
    // are already queued.
    EventTrackingRequest& envelope = trackingsQueue.emplace_back(baseInfoRequest, std::move(events));
    EventTracking& first = envelope.events.front();
    Log::Info(
        fmt::format("LogType = {}, Upload Event {} {}", first.details["logType"], first.event, FirstDetails(envelope)));
    // A running routine reaches the new envelope through its own loop; a second one would
    // overwrite `inFlight`.
    if (sending.IsRunning()) return;
    if (failLogPrefix.empty())
        Log::Warning("发送埋点事件失败，埋点基本信息未完成初始化");
    else
        sending = StartRoutine(Logging());
}

Task<> EventTrackingManager::Logging() {
    const auto beginAttempt = [this] {
        Log::Info(fmt::format("Send {} = {} {}", inFlight->events.front().event, inFlight->ToString(),
                              FirstDetails(*inFlight)));
        return EnvelopePost{url, ToJsonText(*inFlight)};
    };
    const auto logFailure = [](const std::string& error) { Log::Info("Error: " + error); };

    co_await NextFrame();
    while (!trackingsQueue.empty()) {
        // Held in a member, not a local, so that a forced Dispose can recover it when the routine
        // is cut off.
        inFlight = std::move(trackingsQueue.front());
        trackingsQueue.pop_front();
        const bool isSent = co_await PostWithRetries({this, beginAttempt}, logFailure);
        // Not queued again in this session: from here it goes only into the next save.
        if (!isSent) failTrackingsQueue.push_back(std::move(*inFlight));
        inFlight.reset();
    }
}

void EventTrackingManager::CheckUnsendLog() {
    // The stored text stays in place until the next save, so configuring the same app twice would
    // otherwise queue its envelopes twice.
    if (!requeuedKeys.insert(failLogPrefix).second) return;
    if (const auto stored = ReadStored(failLogPrefix))
        trackingsQueue.insert(trackingsQueue.end(), stored->begin(), stored->end());
    else
        DebugManager::LogError("解析上报埋点数据失败, unsendFailLogs = " + Preferences::GetString(failLogPrefix));
}

void EventTrackingManager::SaveUnsendLog() {
    if (failLogPrefix.empty()) return;
    // What these keys hold has been sent by now, or is in the queues.
    for (const std::string& key : std::exchange(requeuedKeys, {})) Preferences::DeleteKey(key);

    // Reads again after the deletion, because a second save without a new SetEventTrackingInfo
    // finds no requeued keys and must add to the first: two envelopes saved then and one now make
    // three.
    Envelopes stored = ReadStored(failLogPrefix).value_or(Envelopes());
    // Failed envelopes go ahead of the waiting ones, since they left the queue earlier.
    std::ranges::move(std::exchange(failTrackingsQueue, {}), std::back_inserter(stored));
    std::ranges::move(std::exchange(trackingsQueue, {}), std::back_inserter(stored));
    Preferences::SetString(failLogPrefix, ToJsonText(stored));
    Preferences::Save();
    DebugManager::Log(fmt::format("保存 failTrackingsQueue = {}", stored.size()));
}

}  // namespace KavriFramework
