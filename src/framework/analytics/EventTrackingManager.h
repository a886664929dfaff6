#pragma once

#include <deque>
#include <set>

#include "framework/analytics/AnalyticsHeader.h"
#include "framework/tree/TreeNodeMono.h"
#include "platform/base/OrderedMap.h"

namespace KavriFramework {

enum class LogTypeEnum { None = 0, Log = 1, Debug = 2, Error = 3, Exception = 4 };
BOOST_DESCRIBE_ENUM(LogTypeEnum, None, Log, Debug, Error, Exception)

/// A caller's event. `data` is "key:value,key:value". In a value, write a comma as "__COLON__" and a colon as
/// "__COMMA__": the names are crossed.
struct RealEventTracking {
    std::string eventName;
    std::string data;
};

struct EventTracking {
    std::string event;
    std::int64_t eventTime = 0;  ///< Unix seconds.
    OrderedMap<std::string, std::string> details;
};
BOOST_DESCRIBE_STRUCT(EventTracking, (), (event, eventTime, details))

struct EventTrackingRequest : AnalyticsHeader {
    std::string ToString() const;

    std::vector<EventTracking> events;
};
BOOST_DESCRIBE_STRUCT(EventTrackingRequest, (AnalyticsHeader), (events))

/// Sends the games' tracking events: one envelope at a time, with three attempts. What is unsent at a dispose is kept
/// in the preferences, under the app's name, and queued again when that app is next configured. Main thread only.
class EventTrackingManager : public TreeNodeMono {
public:
    static Ref<EventTrackingManager> Instance() { return RootManager<EventTrackingManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// Events wait until this has been called. The app's stored envelopes go out with its next event.
    void SetEventTrackingInfo(const std::string& appName, std::string turl, const std::string& environment, int userId,
                              const std::string& codeVersion);

    void TriggerEvent(const RealEventTracking& event);
    /// As the events of one envelope. A template only so that `{"name", "data"}` is not taken for a list's bounds.
    template <class = void>
    void TriggerEvent(const std::vector<RealEventTracking>& events) {
        TriggerEvents(events);
    }
    void TriggerDebugEvent(const std::string& debugStr, LogTypeEnum logType);

private:
    void TriggerEvents(const std::vector<RealEventTracking>& events);
    OrderedMap<std::string, std::string> GetDictionaryByString(const std::string& data, LogTypeEnum logType) const;
    void LogEventTracking(std::vector<EventTracking> events);
    Task<> Logging();
    void CheckUnsendLog();
    void SaveUnsendLog();

    std::string failLogPrefix;
    std::string url;
    int curUserId = 0;
    AnalyticsHeader baseInfoRequest;
    std::deque<EventTrackingRequest> trackingsQueue;
    std::vector<EventTrackingRequest> failTrackingsQueue;
    std::optional<EventTrackingRequest> inFlight;
    /// The preference keys whose envelopes have been queued again since the last save.
    std::set<std::string> requeuedKeys;
    Routine sending;
};

}  // namespace KavriFramework
