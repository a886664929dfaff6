/*
 * Loads the event templates into a map keyed by event name and answers lookups from it, so Init
 * has to run before the first lookup.
 */
#include "games/quillon/analytics/EventTrackConfigHelper.h"

#include "games/quillon/view/Helper.h"

namespace QuillonApp {

void EventTrackConfigHelper::Init() {
    eventNameToConfig.clear();
    for (const auto& row : Helper::LoadTextAssetSync<std::vector<EventTrackConfig>>("EventTrackConfig")) {
        // try_emplace keeps the first row of a name and reports the second, which ends the load.
        if (!eventNameToConfig.try_emplace(row.EventName, row).second)
            throw std::runtime_error("EventTrackConfig has two rows for " + row.EventName);
    }
}

// The pointer goes into the map and holds until Init clears it again.
const EventTrackConfig* EventTrackConfigHelper::GetConfigByEventName(const std::string& name) const {
    const auto found = eventNameToConfig.find(name);
    return found == eventNameToConfig.end() ? nullptr : &found->second;
}

std::string EventTrackConfigHelper::GetDataByEventName(const std::string& name) const {
    const EventTrackConfig* row = GetConfigByEventName(name);
    return row ? row->EventData : std::string();
}

std::vector<std::string> EventTrackConfigHelper::GetAllEventsName() const {
    std::vector<std::string> names;
    for (const auto& [name, row] : eventNameToConfig) names.push_back(name);
    return names;
}

}  // namespace QuillonApp
