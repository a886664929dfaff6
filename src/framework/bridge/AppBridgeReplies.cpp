// How the host's replies reach those who asked.

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "framework/bridge/AppBridge.h"
#include "framework/bridge/BridgeJson.h"
#include "platform/base/Guard.h"

namespace KavriFramework {

using namespace Kiln;
using namespace BridgeJson;

/// A reply method whose completion takes a flag and one text.
struct AppBridge::ReplyMethod {
    std::string_view name;
    // A pointer to member, so the static table can name a slot without an object. The slot is read
    // when the queued call runs, not when the reply arrives.
    ReplyHandler AppBridge::* slot;
    Disclosure disclosure;

    /// Takes the value from the reply's data object. Without it the data is passed on whole, and may be missing.
    std::string (*readValue)(const Json& data) = nullptr;
    // The text passed on with a failure when a method that has a reader gets a successful reply
    // without data. A language reply of {"errno":0} thus completes with false and "ZH_CN".
    const char* withoutData = "";
};

namespace {

constexpr const char* kDefaultLanguage = "ZH_CN";
constexpr const char* kDefaultEnvironment = "release";

/// Calls `succeed` with the reply's data (null when it has none), or else `fail` with the host's error text.
/// What is malformed calls `fail` and then throws.
void Settle(FunctionRef<Json()> parse, FunctionRef<void(const Json* data)> succeed,
            FunctionRef<void(const std::string&)> fail) {
    // Parsing, the `errno` check and `succeed` all lie inside the try, so an exception from
    // `succeed`, such as data of the wrong shape, also fails the request. Rethrowing then tells
    // the host's call that the reply was malformed. An error that the host itself reports, with a
    // nonzero `errno`, only calls `fail` and does not throw.
    try {
        const Json reply = parse();
        if (JsonRead::Integer(Require(reply, "errno")) != 0) {
            fail(MemberText(reply, "error"));
        } else {
            succeed(Find(reply, "data"));
        }
    } catch (const std::exception& error) {
        fail(error.what());
        throw;
    }
}

/// A value that does not decode fails its request, but is no fault of the host's call.
void Decode(FunctionRef<void()> succeed, FunctionRef<void(const std::string&)> fail) {
    // Catching here keeps the exception from reaching `Settle`, which would call `fail` a second
    // time and rethrow.
    Guard(succeed, [&](const Failure& failure) { fail(failure.message); });
}

std::int64_t MemberInteger(const Json& data, const char* key) {
    const Json* member = Find(data, key);
    // A missing member counts as 0, so callers cannot tell it from a real 0.
    return member ? JsonRead::Integer(*member) : 0;
}

std::string ReadGameInfo(const Json& data) {
    return AppBridge::FromBase64StrToStr(MemberText(data, "info"));
}

std::string ReadLanguage(const Json& data) {
    const Json* number = Find(data, "languageSettings");
    if (!number) return kDefaultLanguage;
    using Limits = std::numeric_limits<int>;
    // The limits are those of int, the enum's underlying type, so the cast cannot cut the number
    // down to another language. With `languageSettings` 2 the result is "EN_GB"; without the
    // member it is the default above.
    return EnumName(static_cast<AppBridge::AppLanguage>(JsonRead::Integer(*number, Limits::min(), Limits::max())));
}

std::string ReadEnvironment(const Json& data) {
    const Json* name = Find(data, "environment");
    return name ? ToText(*name) : kDefaultEnvironment;
}

std::string ReadFolder(const Json& data) {
    return MemberText(data, "dir");
}

std::string ReadText(const Json& data) {
    return MemberText(data, "text");
}

}  // namespace

const AppBridge::ReplyMethod* AppBridge::FindReplyMethod(std::string_view name) {
    using enum Disclosure;
    // Only completions that take a flag and one text fit this table. The token, room admin and
    // HTTP replies have other signatures and are handled by name in `OnHostCall` and
    // `OnRefusedHostCall`; a new method of that kind needs a branch in both.
    static constexpr ReplyMethod kMethods[] = {
        // The game info is the start text, token included.
        {"OnGetGameInfoCallback", &AppBridge::_onGetGameInfoComplete, Credential, ReadGameInfo},
        {"OnGetAppLanguageCallback", &AppBridge::_onGetLanguageComplete, Reported, ReadLanguage, kDefaultLanguage},
        {"OnGetEnvironmentCallback", &AppBridge::_onGetEnvironmentComplete, Reported, ReadEnvironment,
         kDefaultEnvironment},
        {"OnGetCacheDirCallback", &AppBridge::_onGetCacheDirComplete, Reported, ReadFolder},
        {"OnConvertTextS2TCallback", &AppBridge::_onConvertTextS2TComplete, Logged, ReadText},
        {"OnSelectShareUserCallback", &AppBridge::_onSelectShareUserComplete, Logged},
        {"OnShareImageCallback", &AppBridge::_onShareImageComplete, Logged},
        {"OnSaveToPhotoAlbumCallback", &AppBridge::_onSaveToPhotoAlbumComplete, Logged},
        {"OnPermissionAlbumCallback", &AppBridge::_onPermissionAlbumComplete, Logged},
        {"OnOpenWebviewCallback", &AppBridge::_onOpenWebviewComplete, Reported},
        {"OnRechargeCallback", &AppBridge::_onRechargeComplete, Reported},
        {"OnDialogCallback", &AppBridge::_onDialogComplete, Logged},
        {"OnSharePostcardCallback", &AppBridge::_onSharePostcardComplete, Logged},
        {"OnZamboInvestCallback", &AppBridge::_onZamboInvestComplete, Reported},
        {"OnZamboIncreaseCallback", &AppBridge::_onZamboIncreaseComplete, Reported},
    };
    for (const ReplyMethod& method : kMethods) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

bool AppBridge::OnHostCall(const std::string& method, const std::string& text) {
    if (method == "OnAppInitiativeCall") {
        OnAppInitiativeCall(text);
    } else if (method == "OnHttpRequestCallback") {
        OnHttpRequestCallback(text);
    } else if (method == "OnGetUserTokenCallback") {
        OnGetUserTokenCallback(text);
    } else if (method == "OnGetIsRoomAdminCallback") {
        OnGetIsRoomAdminCallback(text);
    } else if (const ReplyMethod* reply = FindReplyMethod(method)) {
        OnReply(*reply, text);
    } else {
        // False means that the method name is unknown; a reply that reports an error still counts
        // as taken.
        return false;
    }
    return true;
}

void AppBridge::OnReply(const ReplyMethod& method, const std::string& text) {
    AppBridgeLog(method.name, text, method.disclosure);
    const auto fail = [&](const std::string& error) { Queue(method.slot, false, error); };
    const auto succeed = [&](const Json* data) {
        // Without a reader, missing data is still a success, with an empty text. With a reader it
        // is a failure that carries `withoutData`.
        if (!method.readValue) return Queue(method.slot, true, data ? ToText(*data) : std::string());
        if (!data) return fail(method.withoutData);
        // Converted outside `Decode` on purpose of effect: data that is no object is malformed and
        // throws through `Settle`, while a value that the reader cannot decode only fails the
        // request.
        const Json object = ToObject(*data);
        // The reader runs while the arguments are evaluated, before anything is queued. If it
        // throws, the failure is the only completion.
        Decode([&] { Queue(method.slot, true, method.readValue(object)); }, fail);
    };
    Settle([&] { return ParseObject(text); }, succeed, fail);
}

void AppBridge::OnGetUserTokenCallback(const std::string& text) {
    AppBridgeLog("OnGetUserTokenCallback", text, Disclosure::Credential);
    const auto fail = [&](const std::string& error) {
        Queue(&AppBridge::_onGetTokenComplete, false, error, std::string());
    };
    const auto succeed = [&](const Json* data) {
        if (!data) return fail("");
        const std::string token = MemberText(ToObject(*data), "token");
        const std::string plain = FromBase64StrToStr(token);
        // The caller gets the token still encoded, and as user id the decoded text up to its first
        // comma: "42,abc" gives "42". Without a comma `find` returns npos and the whole text is
        // the id. Decoding is not wrapped in `Decode`, so a token that does not decode fails the
        // request and also throws.
        Queue(&AppBridge::_onGetTokenComplete, true, token, plain.substr(0, plain.find(',')));
    };
    Settle([&] { return ParseObject(text); }, succeed, fail);
}

void AppBridge::OnGetIsRoomAdminCallback(const std::string& text) {
    AppBridgeLog("OnGetIsRoomAdminCallback", text, Disclosure::Logged);
    const auto fail = [&](const std::string& error) {
        Queue(&AppBridge::_onGetIsRoomAdminComplete, false, false, error);
    };
    const auto succeed = [&](const Json* data) {
        if (!data) return fail("");
        // Only 1 means admin. A missing member reads as 0 and so completes as a success with
        // false.
        const bool isRoomAdmin = MemberInteger(ToObject(*data), "isRoomAdmin") == 1;
        AppBridgeLog("TestLog", isRoomAdmin ? "isRoomAdmin：True" : "isRoomAdmin：False", Disclosure::Reported);
        Queue(&AppBridge::_onGetIsRoomAdminComplete, true, isRoomAdmin, std::string());
    };
    Settle([&] { return ParseObject(text); }, succeed, fail);
}

bool AppBridge::OnRefusedHostCall(const std::string& method, const RefusedHostText& text) {
    const std::string error = fmt::format("The host's reply of {} bytes is too long to be read", text.length);
    if (method == "OnHttpRequestCallback") {
        // Where no one searched the whole text, its ends still hold the id of most replies.
        if (!FailHttpRequest(text.callbackIds, error) && !FailHttpRequest(FindPendingIds(text.start), error)) {
            FailHttpRequest(FindPendingIds(text.end), error);
        }
    } else if (method == "OnGetUserTokenCallback") {
        Queue(&AppBridge::_onGetTokenComplete, false, error, std::string());
    } else if (method == "OnGetIsRoomAdminCallback") {
        Queue(&AppBridge::_onGetIsRoomAdminComplete, false, false, error);
    } else if (const ReplyMethod* reply = FindReplyMethod(method)) {
        Queue(reply->slot, false, error);
    } else {
        // An action has no waiting request to fail, so it is accepted and nothing is run. Other
        // names are unknown and give false.
        return method == "OnAppInitiativeCall";
    }
    return true;
}

std::vector<std::string> AppBridge::FindPendingIds(std::string_view text) const {
    return FindCallbackIds(text, [this](std::string_view id) { return _httpRequestCompleteCallback.contains(id); });
}

bool AppBridge::FailHttpRequest(const std::vector<std::string>& ids, const std::string& error) {
    for (const std::string& id : ids) {
        // Taking the handler out of the table as it is found means that a later reply with the
        // same id finds nothing to complete. Ids that are not pending are skipped.
        std::optional<HttpHandler> pending = _httpRequestCompleteCallback.extract(id);
        if (!pending) continue;
        InvokeAndClearEvent([handler = std::move(*pending), id, error] { handler(false, id, error, 0); });
        return true;
    }
    return false;
}

void AppBridge::OnHttpRequestCallback(const std::string& text) {
    AppBridgeLog("OnHttpRequestCallback", text, Disclosure::Credential);
    Json reply;
    try {
        // Parsed ahead of `Settle`, because the id must be known before there is a handler to
        // settle.
        reply = ParseObject(text);
    } catch (const std::exception& error) {
        // The request that it names still gets its answer, wherever in the text its id lies.
        FailHttpRequest(FindPendingIds(text), error.what());
        throw;
    }
    const std::string id = ToText(Require(reply, "callbackId"));
    // From here the table no longer holds the request, so the paths below must complete it through
    // `complete`. A second reply with this id returns at the next check.
    const std::optional<HttpHandler> pending = _httpRequestCompleteCallback.extract(id);
    if (!pending) return;

    const auto complete = [&](bool success, const std::string& body, std::int64_t serverTimeMs) {
        InvokeAndClearEvent(
            [handler = *pending, id, success, body, serverTimeMs] { handler(success, id, body, serverTimeMs); });
    };
    const auto fail = [&](const std::string& error) { complete(false, error, 0); };
    const auto succeed = [&](const Json* data) {
        const Json object = data ? ToObject(*data) : Json::object();
        Decode(
            [&] {
                // Both values are read before `complete` is entered, so a body that does not
                // decode leads to `fail` alone. A missing `serverTimeMs` is passed as 0, the same
                // value that failures carry.
                complete(true, FromBase64StrToStr(MemberText(object, "result")), MemberInteger(object, "serverTimeMs"));
            },
            fail);
    };
    // The reply is already parsed and is moved out here, which works because `Settle` calls
    // `parse` once and `id` was copied earlier.
    Settle([&] { return std::move(reply); }, succeed, fail);
}

}  // namespace KavriFramework
