#pragma once

#include <string>

#include <boost/describe/enum.hpp>

#include "games/zambo/Zambo.h"
#include "platform/base/Clock.h"

/// The game's analytics: log events that tell operators what a client saw, and when.
namespace Zambo::ZamboTracker {

enum class TrackType {
    OpenResult = 1,
    RefreshInvest,
    ClickInvestBtn,
    ClickIncreaseBtn,
    ClickMoreBtn,
    RequestResult,
    ReceiveResult,
    ReceiveInvest,
    ReceiveIncrease,
    State,
    Close,
};
BOOST_DESCRIBE_ENUM(TrackType, OpenResult, RefreshInvest, ClickInvestBtn, ClickIncreaseBtn, ClickMoreBtn, RequestResult,
                    ReceiveResult, ReceiveInvest, ReceiveIncrease, State, Close)

void TrackOpenResult();
void TrackRefreshInvest();
void TrackClickInvestBtn(const std::string& url);
void TrackClickIncreaseBtn(const std::string& url);
void TrackClickMoreBtn(const std::string& funcName, const std::string& url);
void TrackRequestResult(const std::string& serverDataStr);
void TrackReceiveServerResult(const std::string& serverDataStr);
void TrackReceiveServerInvest(const std::string& serverDataStr);
void TrackReceiveServerIncrease(const std::string& serverDataStr);
/// 2 connecting, 1 connected, 0 disconnected or failed.
void TrackRealtimeState(int state);
void TrackCloseGame();

/// The estimated server time that far from now, in UTC, as the events give times.
std::string ServerTimeText(Seconds fromNow);

}  // namespace Zambo::ZamboTracker
