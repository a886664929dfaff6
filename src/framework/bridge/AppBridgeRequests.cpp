// What the module asks of the host.

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "framework/extensions/EncryptTool.h"

namespace KavriFramework {

using namespace Kiln;

namespace {

// Each suffix below brings its own leading dot, so ".toast" makes "com.qv.kiln.toast".
constexpr std::string_view _apiBaseName = "com.qv.kiln";

/// A request that is not answered. Null `data` leaves the key out.
Json Notice(std::string_view suffix, Json data) {
    Json frame = {{"api", std::string(_apiBaseName).append(suffix)}};
    if (!data.is_null()) frame["data"] = std::move(data);
    return frame;
}

/// A request that the host answers by calling `replyMethod`.
Json Question(std::string_view suffix, const char* replyMethod, Json data = Json::object(),
              const std::string& requestId = AppBridge::GenerateRequestUuid()) {
    // The null passed here makes `Notice` leave "data" out, and it is set below instead, so a
    // question carries "data" even when it is an empty object. The default `requestId` is
    // evaluated anew at each call, so two questions don't share one id unless the caller passes
    // it.
    Json frame = Notice(suffix, nullptr);
    frame["callback"] = replyMethod;
    frame["callbackId"] = requestId;
    frame["data"] = std::move(data);
    return frame;
}

// Leaves the key out altogether for an empty text, so the host sees a missing member and not an
// empty one.
void AddUnlessEmpty(Json& data, const char* key, std::string_view text) {
    if (!text.empty()) data[key] = text;
}

// Raw image bytes need not be valid UTF-8, which JSON texts must be; Base64 turns them into plain
// ASCII first.
Json ImageData(std::string_view bytes) {
    return {{"image", EncryptTool::GetBase64Encode(bytes)}};
}

int VibrationMs(AppBridge::VibrateLevel level) {
    switch (level) {
        case AppBridge::VibrateLevel::Light: return 20;
        case AppBridge::VibrateLevel::Medium: return 40;
        case AppBridge::VibrateLevel::Heavy: return 80;
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer;
    // it gives a duration of 0.
    return 0;
}

}  // namespace

void AppBridge::LoadFinish(int state) {
    // This is the one request here that tests `_isEnable` itself; when it is false, the state is
    // dropped and not kept for later.
    if (_isEnable) Send("LoadFinish", Notice(".loadFinish", {{"state", state}}), Disclosure::Reported);
}

void AppBridge::GetUserToken(TokenHandler onCompleteCallback) {
    // The handler is stored before the request goes out, so a reply that arrives while `Send`
    // still runs finds it. There is one slot for this kind of request: a second call before the
    // first reply replaces the first handler. The other methods here that store an
    // `_on...Complete` handler follow the same order and have the same limit.
    _onGetTokenComplete = std::move(onCompleteCallback);
    Send("GetUserToken", Question(".getToken", "OnGetUserTokenCallback"));
}

void AppBridge::GetGameInfo(ReplyHandler onCompleteCallback) {
    _onGetGameInfoComplete = std::move(onCompleteCallback);
    Send("GetGameInfo", Question(".getGameInfo", "OnGetGameInfoCallback"));
}

void AppBridge::GetAppLanguage(ReplyHandler onCompleteCallback) {
    _onGetLanguageComplete = std::move(onCompleteCallback);
    Send("GetAppLanguage", Question(".getLanguageSettings", "OnGetAppLanguageCallback"));
}

void AppBridge::GetIsRoomAdmin(RoomAdminHandler onCompleteCallback) {
    _onGetIsRoomAdminComplete = std::move(onCompleteCallback);
    Send("GetIsRoomAdmin", Question(".isRoomAdmin", "OnGetIsRoomAdminCallback"));
}

void AppBridge::GetEnvironment(ReplyHandler onCompleteCallback) {
    _onGetEnvironmentComplete = std::move(onCompleteCallback);
    Send("GetEnvironment", Question(".getEnvironment", "OnGetEnvironmentCallback"));
}

void AppBridge::GetCacheDir(ReplyHandler onCompleteCallback, std::string_view type) {
    _onGetCacheDirComplete = std::move(onCompleteCallback);
    Send("GetCacheDir", Question(".getCacheDir", "OnGetCacheDirCallback", {{"type", type}}));
}

void AppBridge::KilnGameClose(bool isShowDialog, std::string_view showMsg) {
    // The flag goes out as the number 1 or 0, not as a JSON boolean; `Dialog` does the same with
    // "cancelable", while `UpdateStatusBarText` and `ShowUserPanel` send real booleans. Keep each
    // form as it is, since the host sees the difference.
    Json data = {{"isShowDialog", int{isShowDialog}}};
    AddUnlessEmpty(data, "showMsg", showMsg);
    Send("KilnGameClose", Notice(".kilnGameClose", data));
}

void AppBridge::SetAppVibrate(VibrateLevel level) {
    // `Medium`, for example, becomes `SetAppVibrate(0, 40)`. The two arguments select the overload
    // below, and the 0 has no effect there.
    SetAppVibrate(0, VibrationMs(level));
}

void AppBridge::SetAppVibrate(int /*amplitude*/, std::int64_t milliseconds) {
    // The amplitude is not sent. The duration goes into the frame unchanged, so zero or a negative
    // number is not caught here.
    Send("SetAppVibrate", Notice(".setAppVibrate", {{"duration", milliseconds}}));
}

void AppBridge::Toast(std::string_view msg) {
    Send("Toast", Notice(".toast", {{"msg", msg}}));
}

void AppBridge::Dialog(std::string_view msg, ReplyHandler onCompleteCallback, bool cancelable,
                       std::string_view sureText, std::string_view cancelText) {
    _onDialogComplete = std::move(onCompleteCallback);
    Json data = {{"cancelable", int{cancelable}}, {"msg", msg}};
    // A button text left empty is not sent at all, so a dialog with both empty carries just
    // "cancelable" and "msg".
    AddUnlessEmpty(data, "sureText", sureText);
    AddUnlessEmpty(data, "cancelText", cancelText);
    Send("Dialog", Question(".dialog", "OnDialogCallback", data));
}

void AppBridge::UpdateStatusBarText(bool isTextDark) {
    Send("UpdateStatusBarText", Notice(".updateStatusBarText", {{"isTextDark", isTextDark}}));
}

void AppBridge::ShowUserPanel(const Json& user, bool isShowAtTa) {
    Send("ShowUserPanel", Notice(".showUserPanel", {{"user", user}, {"isShowAtTa", isShowAtTa}}));
}

void AppBridge::Recharge(ReplyHandler onCompleteCallback) {
    _onRechargeComplete = std::move(onCompleteCallback);
    Send("Recharge", Question(".recharge", "OnRechargeCallback"), Disclosure::Reported);
}

void AppBridge::CloseAllWebView() {
    // Null means that this frame has no "data" key, whereas a `Question` without data sends an
    // empty object.
    Send("CloseAllWebView", Notice(".closeAllWebView", nullptr));
}

void AppBridge::OpenWebview(std::string_view url, ReplyHandler onCompleteCallback, int webHalf, int webResId,
                            const Json& paramJobj, std::string_view background) {
    _onOpenWebviewComplete = std::move(onCompleteCallback);
    Json view = {{"webHalf", webHalf}};
    // "webResId" and "localUrlExtra" go together: with an id of 0 or less both are left out, and
    // `paramJobj` is then ignored.
    if (webResId > 0) {
        view["webResId"] = webResId;
        // Null parameters become an empty text; without this test the host would get the Base64
        // form of the JSON word null.
        view["localUrlExtra"] = paramJobj.is_null() ? std::string() : ToBase64Str(DumpJson(paramJobj));
    }
    // The background is sent just for a `webHalf` of exactly 1, and then even when it is empty.
    // With `webHalf` 1 and `webResId` 0, the view holds "webHalf" and "background" and nothing
    // else.
    if (webHalf == 1) view["background"] = background;

    // Hosts expect the key "targe" in this spelling.
    const Json data = {{"url", url}, {"targe", "webview"}, {"data", view}};
    Send("OpenWebview", Question(".openWebview", "OnOpenWebviewCallback", data), Disclosure::Reported);
}

void AppBridge::SelectShareUser(ReplyHandler onCompleteCallback) {
    _onSelectShareUserComplete = std::move(onCompleteCallback);
    Send("SelectShareUser", Question(".selectShareUser", "OnSelectShareUserCallback"));
}

void AppBridge::ShareImage(std::string_view image, ReplyHandler onCompleteCallback) {
    _onShareImageComplete = std::move(onCompleteCallback);
    Send("ShareImage", Question(".shareImage", "OnShareImageCallback", ImageData(image)));
}

void AppBridge::SaveToPhotoAlbum(std::string_view data, ReplyHandler onCompleteCallback) {
    // This slot is separate from that of `ShareImage`, so a save and a share can wait for their
    // replies at the same time.
    _onSaveToPhotoAlbumComplete = std::move(onCompleteCallback);
    Send("SaveToPhotoAlbum", Question(".saveToPhotoAlbum", "OnSaveToPhotoAlbumCallback", ImageData(data)));
}

void AppBridge::PermissionAlbum(ReplyHandler onCompleteCallback) {
    _onPermissionAlbumComplete = std::move(onCompleteCallback);
    Send("PermissionAlbum", Question(".permissionAlbum", "OnPermissionAlbumCallback"));
}

void AppBridge::SharePostcard(std::int64_t id, ReplyHandler onCompleteCallback) {
    _onSharePostcardComplete = std::move(onCompleteCallback);
    Send("SharePostcard", Question(".sharePostcard", "OnSharePostcardCallback", {{"id", id}}));
}

void AppBridge::ConvertTextS2T(std::string_view text, ReplyHandler onCompleteCallback) {
    _onConvertTextS2TComplete = std::move(onCompleteCallback);
    Send("ConvertTextS2T", Question(".convertTextS2T", "OnConvertTextS2TCallback", {{"text", text}}));
}

void AppBridge::Report(std::string_view action, const Json& msg) {
    // "msg" is thus an object in every report: the text "x" becomes {"content": "x"}, and null
    // becomes {"content": null}. The cut below works on this copy, so the caller's message keeps
    // its full texts.
    Json details = msg.is_object() ? msg : Json{{"content", msg}};
    CutLongTexts(details, Strings::kLongestText);
    Send("Report", Notice(".report", {{"action", action}, {"msg", details}}));
}

void AppBridge::HttpRequest(RequestData data, const std::string& requestUuid, HttpHandler onCompleteCallback) {
    // Requests are kept by id and not in a single slot, so many can wait at once. An id that is
    // still pending sends nothing, and the new handler is dropped without being called.
    if (_httpRequestCompleteCallback.contains(requestUuid)) return;
    // `data` was taken by value, so the header is added to this call's own copy. It replaces a
    // value that the caller gave under the same key.
    data.header["x-source-client"] = "kiln";
    Json request = {
        {"method", data.method}, {"header", data.header}, {"path", data.path}, {"parameters", data.parameters}};
    AddUnlessEmpty(request, "host", data.host);
    // The value 1 is implied by leaving the key out; any other value, such as 0, is sent.
    if (data.useCommonHeader != 1) request["useCommonHeader"] = data.useCommonHeader;

    // It must be registered before `Send`, or a reply that comes during the call would find no
    // handler. The same id goes out as "callbackId" below, which ties the reply to this entry.
    _httpRequestCompleteCallback.emplace(requestUuid, std::move(onCompleteCallback));
    Send("HttpRequest", Question(".request", "OnHttpRequestCallback", request, requestUuid), Disclosure::Reported);
}

void AppBridge::ZamboInvest(std::string_view type, ReplyHandler onCompleteCallback) {
    _onZamboInvestComplete = std::move(onCompleteCallback);
    Send("ZamboInvest", Question(".pokerThree.invest", "OnZamboInvestCallback", {{"type", type}}),
         Disclosure::Reported);
}

void AppBridge::ZamboIncrease(std::string_view type, std::int64_t amount, ReplyHandler onCompleteCallback) {
    _onZamboIncreaseComplete = std::move(onCompleteCallback);
    // The amount is passed on as given, with no check of its sign or size here.
    const Json data = {{"type", type}, {"amount", amount}};
    Send("ZamboIncrease", Question(".pokerThree.increase", "OnZamboIncreaseCallback", data), Disclosure::Reported);
}

void AppBridge::ZamboSettleAccounts(std::int64_t kd) {
    Send("ZamboSettleAccounts", Notice(".pokerThree.settleAccounts", {{"kd", kd}}), Disclosure::Reported);
}

void AppBridge::ZamboCloseBetDialog() {
    Send("ZamboCloseBetDialog", Notice(".pokerThree.closeBetDialog", nullptr), Disclosure::Reported);
}

void AppBridge::SendAppOrvikMessage(std::string_view actionName, const Json& jsonMessage, std::string_view callbackId) {
    Json data = {{"action", actionName}, {"data", jsonMessage}};
    // This id comes from the caller and lies inside "data", unlike the top-level "callbackId" of a
    // `Question`. No handler is stored here for it.
    AddUnlessEmpty(data, "callbackId", callbackId);
    // The frame is written out here and handed to `InnerCallApp` directly, not through `Send`. The
    // log gets an excerpt, while the host gets the whole text.
    const std::string text = DumpJson(Notice(".orvik", data));
    DebugManager::Log("SendAppOrvikMessage() " + Strings::Excerpt(text));
    InnerCallApp(text);
}

}  // namespace KavriFramework
