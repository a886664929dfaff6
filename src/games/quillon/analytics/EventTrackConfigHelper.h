#pragma once

#include <map>

#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

struct EventTrackConfig {
    int ID = 0;
    std::string Timing;
    std::string EventName;
    std::string EventData;  ///< "key:{0},key:{1}".
};
BOOST_DESCRIBE_STRUCT(EventTrackConfig, (), (ID, Timing, EventName, EventData))

/// The templates of the analytics events, from the game's content package.
class EventTrackConfigHelper final : public MonoSingle<EventTrackConfigHelper> {
public:
    /// Throws when the table is missing or names an event twice.
    void Init();

    /// Null, and empty, for an unknown event.
    const EventTrackConfig* GetConfigByEventName(const std::string& name) const;
    std::string GetDataByEventName(const std::string& name) const;
    std::vector<std::string> GetAllEventsName() const;

private:
    std::map<std::string, EventTrackConfig> eventNameToConfig;
};

}  // namespace QuillonApp
