// What the host starts by itself.

#include <fmt/format.h>

#include "framework/bridge/AppBridge.h"
#include "framework/bridge/BridgeJson.h"
#include "framework/extensions/DebugManager.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"

namespace KavriFramework {

using namespace Kiln;
using namespace BridgeJson;

namespace {

// Used both as a row of the action table and to recognise messages whose text must stay out of the
// log.
constexpr std::string_view kStartGameApi = "kiln.kilnlobby.startGame";
constexpr std::string_view kOrvikApi = "kiln.kilnlobby.orvik";

// Builds the success answer. The `callbackId` is echoed only if the message had one: for "a1" and
// an empty object the result is {"errno":0,"error":"Success","callbackId":"a1","data":{}}.
Json Acknowledgement(const Json& message, Json data) {
    Json reply = {{"errno", 0}, {"error", "Success"}};
    if (const Json* id = Find(message, "callbackId")) reply["callbackId"] = ToText(*id);
    reply["data"] = std::move(data);
    return reply;
}

}  // namespace

void AppBridge::OnAppInitiativeCall(const std::string& message) {
    static constexpr std::pair<std::string_view, void (AppBridge::*)(const Json&)> kActions[] = {
        {kStartGameApi, &AppBridge::StartGame},
        {"kiln.kilnlobby.endCurrentGame", &AppBridge::EndCurrentGame},
        {"kiln.kilnlobby.getCurrentGame", &AppBridge::GetCurrentGame},
        {"kiln.kilnlobby.openPostCard", &AppBridge::OpenPostCard},
        {"kiln.kilnlobby.notifyGoldChange", &AppBridge::NotifyGoldChange},
    };
    const auto dispatch = [&] {
        const Json parsed = ParseObject(message);
        // A missing `api` throws, which the guard below turns into a log entry, so nothing is
        // dispatched.
        const std::string api = ToText(Require(parsed, "api"));
        // Returns before the bridge's log line and the table; `GetAppOrvikMessage` writes its own
        // log with excerpts.
        if (api == kOrvikApi) return GetAppOrvikMessage(parsed);

        // A start command that is ignored for its letter case holds the token all the same.
        const bool holdsToken = Strings::EqualsIgnoringCase(api, kStartGameApi);
        AppBridgeLog("OnAppInitiativeCall", message, holdsToken ? Disclosure::Credential : Disclosure::Reported);
        // Names are compared exactly, so one that differs in letter case or is unknown runs no
        // action and gets no acknowledgement.
        for (const auto& [name, action] : kActions) {
            if (api == name) (this->*action)(parsed);
        }
    };
    Guard(dispatch,
          [](const Failure& failure) { Log::Exception(failure.type + ": " + failure.message, failure.stack); });
}

void AppBridge::StartGame(const Json& jObject) {
    // The message is captured by value because the queued action runs after the host's call has
    // ended and its parsed JSON is gone. The start text is decoded only there, and only if a
    // handler is set by then. The acknowledgement below therefore confirms receipt, not that the
    // text could be decoded.
    InvokeAndClearEvent({this, [this, jObject] {
                             if (!OnAppCallKilnStartGame) return;
                             OnAppCallKilnStartGame(
                                 FromBase64StrToStr(ToText(Require(ToObject(Require(jObject, "data")), "content"))));
                         }});
    Acknowledge("startGame", jObject);
}

void AppBridge::EndCurrentGame(const Json& jObject) {
    // `data` is taken as text and parsed again to find the name. If it does not parse, the handler
    // is still queued, with an empty name.
    const std::optional<Json> data = TryParseJson(MemberText(jObject, "data"));
    Queue(&AppBridge::OnAppCallKilnCloseGame, data ? MemberText(*data, "name") : std::string());
    Acknowledge("endCurrentGame", jObject);
}

void AppBridge::OpenPostCard(const Json& jObject) {
    Queue(&AppBridge::OnAppCallKilnOpenPostCard, MemberText(jObject, "data"));
    Acknowledge("openPostCard", jObject);
}

void AppBridge::NotifyGoldChange(const Json& jObject) {
    Queue(&AppBridge::OnAppCallKilnGoldChange, MemberText(jObject, "data"));
    Acknowledge("notifyGoldChange", jObject);
}

void AppBridge::Acknowledge(std::string_view action, const Json& message) {
    // Only the presence of `callback` counts here: the answer goes through `Send`, to the host's
    // fixed "call" entry. `GetCurrentGame` differs in using the member's text as the entry to
    // call.
    if (message.contains("callback")) Send(action, Acknowledgement(message, Json::object()), Disclosure::Reported);
}

void AppBridge::GetCurrentGame(const Json& jObject) {
    // The answer can be built only inside the queued action, because the name comes from the
    // game's handler. An empty name, or a message without `callback`, ends it with no answer.
    InvokeAndClearEvent({this, [this, jObject] {
                             const std::string name = OnAppCallKilnGetCurrentGame();
                             const Json* callback = Find(jObject, "callback");
                             if (!callback || name.empty()) return;
                             const std::string answer =
                                 DumpJson(Acknowledgement(jObject, {{"info", ToBase64Str(name)}}));
                             // `Send` would address the "call" entry, so this path does its own
                             // logging and then calls the entry that the message named.
                             AppBridgeLog("getCurrentGame", answer, Disclosure::Reported);
                             InnerCallApp(ToText(*callback), answer);
                         }});
}

void AppBridge::GetAppOrvikMessage(const Json& jsonObject) {
    const Json* message = Find(jsonObject, "data");
    if (!message || !message->is_object()) return;
    const auto forward = [&] {
        const auto textOf = [&](const char* key) {
            const Json* member = Find(*message, key);
            return member ? JsonRead::Text(*member) : std::string();
        };
        // All three texts are read before anything is queued, so a failure while reading reaches
        // the guard's handler and the event is not raised with half its values.
        const std::string action = textOf("action");
        const std::string callbackId = textOf("callbackId");
        const std::string data = MemberText(*message, "data");
        DebugManager::Log(fmt::format("GetAppOrvikMessage() action:{} callbackId:{} data:{}", Strings::Excerpt(action),
                                      Strings::Excerpt(callbackId), Strings::Excerpt(data)));
        Queue(&AppBridge::GetAppOrvikMessageEvent, action, callbackId, data);
    };
    Guard(forward, [&](const Failure& failure) {
        DebugManager::LogError(fmt::format("GetAppOrvikMessage() {} error:{}\n{}", Strings::Excerpt(DumpJson(*message)),
                                           failure.message, failure.stack));
    });
}

}  // namespace KavriFramework
