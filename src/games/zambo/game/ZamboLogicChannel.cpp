/*
 * Keeps the realtime channel joined and applies what it publishes. OnRealtimeMessage parses a
 * text, requires the members that its action reads through, and hands bets and results to methods
 * that check the period before they change any state. Bets redraw the panel through ShowBets, a
 * result goes to SetOpenPokerCardData, and a time calibration sets the clock anew. Tracking comes
 * after the change has been applied.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/scheduling/ServerTime.h"
#include "framework/scheduling/TimerManager.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/game/ZamboNet.h"
#include "games/zambo/game/ZamboTracker.h"
#include "games/zambo/ui/UIGamePanel.h"

namespace Zambo {
namespace {

constexpr Seconds kReconnectPeriod = 5;

/// A member that the handling of a publication reads through. Without it the publication fails, and nothing of it is
/// applied.
const Json& Required(const Json& object, std::string_view key) {
    const Json* found = JsonRead::Member(object, key);
    // A null counts as absent.
    if (!found || JsonRead::IsNull(*found)) throw JsonError(fmt::format("a publication without \"{}\"", key));
    return *found;
}

}  // namespace

void ZamboLogic::TryConnectRealtime() {
    ZamboNet::Instance()->ConnectServer(
        m_realtimeToken, m_realtimeWs, m_realtimeChannel, {this, &ZamboLogic::OnRealtimeConnect},
        {this, &ZamboLogic::OnRealtimeDisconnect}, {this, &ZamboLogic::OnRealtimeMessage});
}

void ZamboLogic::OnRealtimeConnect(bool /*isSuccess*/, const std::string& /*message*/) {
    // Ends the retries that OnRealtimeDisconnect started under the same key.
    TimerManager::UnRegister(this);
}

void ZamboLogic::OnRealtimeDisconnect(bool /*isSuccess*/, const std::string& /*message*/) {
    TimerManager::Register(this, kReconnectPeriod, {this, &ZamboLogic::TryConnectRealtime});
}

void ZamboLogic::OnRealtimeMessage(const std::string& json) {
    ZamboHelper::Log("RealtimeMessage: " + Strings::Excerpt(json));
    const Json publication = ParseJson(json);
    JsonRead::RequireObject(publication);
    const auto action = JsonMemberOr<std::string>(publication, "action");

    if (action == "pokerThreeTimeCalibration") {
        RecordServerTime(JsonRead::Integer(Required(publication, "sendTime")));
        CalcTimeCount();
    } else if (action == "pokerThreeResult") {
        // Checked before the conversion, because the converted result may be empty and would then
        // be dropped in silence.
        Required(Required(publication, "content"), "result");
        const auto message = FromJson<RealtimeMsg<Result>>(publication);
        OnResultPublished(message);
        // Invest still holds the current period here, since handling the result replaces only
        // NextInvest.
        ZamboTracker::TrackReceiveServerResult(AddGuessTime(json, publication, message.content.invest));
    } else if (action == "pokerThreeInvest") {
        const Json& content = Required(publication, "content");
        Required(content, "my");
        OnBetPublished(FromJson<ThreeInvestResponse>(content));
        ZamboTracker::TrackReceiveServerInvest(json);
    } else if (action == "pokerThreeIncreaseInvest") {
        OnRaisePublished(FromJson<SelfInfo>(Required(Required(publication, "content"), "my")));
        ZamboTracker::TrackReceiveServerIncrease(json);
    }
}

void ZamboLogic::OnResultPublished(const RealtimeMsg<Result>& message) {
    const Result& content = message.content;
    // A late result of an earlier period must neither settle the current bets nor replace
    // NextInvest.
    if (!content.result || content.result->period != CurrentPeriod) return;
    SetOpenPokerCardData(content.users, *content.result);
    NextInvest = content.invest;
    RecordServerTime(message.sendTime);
}

void ZamboLogic::OnBetPublished(const ThreeInvestResponse& bet) {
    if (!IsOfCurrentPeriod(bet.my)) return;
    Cards.SetData(bet.cards);
    // The totals concern all players, but the stakes and the remaining allowance are taken only
    // from the player's own bet.
    if (bet.my.userId == UserId) TakeOwnBets(bet.my);
    ShowBets();
    RefrushPlayingUser(bet.field, true);
}

void ZamboLogic::OnRaisePublished(const SelfInfo& bettor) {
    if (bettor.userId != UserId || !IsOfCurrentPeriod(bettor)) return;
    TakeOwnBets(bettor);
    ShowBets();
}

bool ZamboLogic::IsOfCurrentPeriod(const SelfInfo& bettor) const {
    // A period of 0 passes as the current one.
    return bettor.period == 0 || bettor.period == CurrentPeriod;
}

void ZamboLogic::TakeOwnBets(const SelfInfo& own) {
    // Only the stakes and the allowance are taken; a publication leaves kd, currencies and
    // earnings as they were.
    MySelfInfo.cards.SetData(own.cards);
    MySelfInfo.permitInvestCount = own.permitInvestCount;
}

void ZamboLogic::ShowBets() const {
    if (const auto panel = UIGamePanel::Ins()) panel->SetYaBtnData(MySelfInfo.cards, Cards);
}

std::string ZamboLogic::AddGuessTime(const std::string& json, Json jObject,
                                     const std::optional<Zambo::Invest>& invest) const {
    // Without a next period there is nothing to estimate, and the text goes out unchanged.
    if (!invest) return json;
    if (Invest) {
        // Each time is cut to whole seconds before subtracting: 65900 ms and 60100 ms give 65 - 60
        // = 5, not 5.8.
        const std::int64_t untilResult = Invest->result / 1000 - JsonMemberOr<std::int64_t>(jObject, "sendTime") / 1000;
        jObject["BeforeGuessTime"] = ZamboTracker::ServerTimeText(static_cast<Seconds>(untilResult));
    }
    jObject["GuessTime"] =
        ZamboTracker::ServerTimeText(GetServerTime()->GetLocalTimeMinusTargetServerTime(invest->result, true));
    return DumpJson(jObject);
}

}  // namespace Zambo
