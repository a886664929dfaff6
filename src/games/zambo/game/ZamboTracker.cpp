/*
 * Turns moments of the game into JSON log events. The public functions choose a `TrackType` and
 * the extra fields, and `CommonTrack` merges these with the user, period and times before it hands
 * the text to the event reporter.
 */
#include "games/zambo/game/ZamboTracker.h"

#include <nlohmann/json.hpp>

#include "framework/analytics/EventReportManager.h"
#include "framework/scheduling/ServerTime.h"
#include "games/zambo/game/ZamboLogic.h"

namespace Zambo::ZamboTracker {
namespace {

Json GetCommonTrackData(const std::string& trackName) {
    // Events may be sent while there is no game logic; user and period are then 0.
    const auto logic = ZamboLogic::Instance();
    return {{"trackName", trackName},
            {"userId", logic ? logic->UserId : 0},
            {"period", logic ? logic->CurrentPeriod : 0},
            {"localTime", ServerTimeText(0)},
            {"kilnTime", ServerTime::GetKilnTime()}};
}

/// The extra fields quote outside texts (publications, replies, addresses), which are cut to their start and length.
void CommonTrack(TrackType type, Json extraFields = Json::object()) {
    // Cut before the merge, so the common fields stay whole.
    CutLongTexts(extraFields, Strings::kExcerptBytes);
    Json data = GetCommonTrackData(EnumName(type));
    // An extra field with the name of a common one would replace it, so new fields need names of
    // their own.
    data.update(extraFields);
    EventReportManager::Instance()->ReportLog(DumpJson(data), false);
}

}  // namespace

std::string ServerTimeText(Seconds fromNow) {
    const LocalDateTime local = ServerTime::Instance()->GetLocalTime(ServerTime::GetKilnTime() + fromNow);
    // Taking the device's offset off its local time gives UTC. With an offset of 28800 seconds, a
    // local 20:00:00 becomes 12:00:00, and a `fromNow` of 30 makes that 12:00:30.
    return ToDateTimeText(local - std::chrono::seconds(Clock::LocalOffsetSeconds()));
}

void TrackOpenResult() {
    CommonTrack(TrackType::OpenResult);
}

void TrackRefreshInvest() {
    CommonTrack(TrackType::RefreshInvest);
}

void TrackClickInvestBtn(const std::string& url) {
    CommonTrack(TrackType::ClickInvestBtn, {{"u", url}});
}

void TrackClickIncreaseBtn(const std::string& url) {
    CommonTrack(TrackType::ClickIncreaseBtn, {{"u", url}});
}

void TrackClickMoreBtn(const std::string& funcName, const std::string& url) {
    // A `funcName` of "History" is logged as "clickHistory".
    CommonTrack(TrackType::ClickMoreBtn, {{"desc", "click" + funcName}, {"u", url}});
}

void TrackRequestResult(const std::string& serverDataStr) {
    CommonTrack(TrackType::RequestResult, {{"d", serverDataStr}});
}

void TrackReceiveServerResult(const std::string& serverDataStr) {
    CommonTrack(TrackType::ReceiveResult, {{"d", serverDataStr}});
}

void TrackReceiveServerInvest(const std::string& serverDataStr) {
    CommonTrack(TrackType::ReceiveInvest, {{"d", serverDataStr}});
}

void TrackReceiveServerIncrease(const std::string& serverDataStr) {
    CommonTrack(TrackType::ReceiveIncrease, {{"d", serverDataStr}});
}

void TrackRealtimeState(int state) {
    CommonTrack(TrackType::State, {{"s", state}});
}

void TrackCloseGame() {
    CommonTrack(TrackType::Close);
}

}  // namespace Zambo::ZamboTracker
