#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/bridge/PendingHttpRequests.h"
#include "platform/base/Json.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// The module's only link to its host app: JSON texts both ways (see docs/bridge.md). Main thread only.
///
/// Every completion and every action handler runs from the root's run-once queue, never inside the host's call.
/// A request kind has one completion slot, so only its newest caller is answered. A request that the host does not
/// answer, or that is made while the bridge is disabled, never completes.
class AppBridge final : public Kiln::Component {
public:
    enum class AppLanguage { ZH_CN = 0, ZH_TW = 1, EN_GB = 2, ZH_HK = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(AppLanguage, ZH_CN, ZH_TW, EN_GB, ZH_HK)
    enum class VibrateLevel { Light = 0, Medium = 1, Heavy = 2 };

    /// An HTTP request that the host performs with the user's login.
    struct RequestData {
        std::string method;
        Kiln::Json header = Kiln::Json::object();
        std::string path;
        Kiln::Json parameters = Kiln::Json::object();
        std::string host;  ///< Scheme, host and port; empty lets the host choose.
        int useCommonHeader = 1;
    };

    // On failure, the first text (for `RoomAdminHandler` its only one, for `HttpHandler` the body) is the error.
    using ReplyHandler = Kiln::Delegate<void(bool success, const std::string& text)>;
    using TokenHandler = Kiln::Delegate<void(bool success, const std::string& token, const std::string& userId)>;
    using RoomAdminHandler = Kiln::Delegate<void(bool success, bool isRoomAdmin, const std::string& error)>;
    using HttpHandler = BridgedHttpHandler;
    using TextHandler = Kiln::Delegate<void(const std::string& text)>;

    /// Made on first use, on the persistent object "AppBridge" to which the host addresses its calls.
    static Kiln::Ref<AppBridge> Instance();

    /// Switches sending on or off. The first call also sends the load state 1.
    void Init(bool isEnable);

    /// 16 lower-case hexadecimal digits.
    static std::string GenerateRequestUuid();

    /// Of a text or of bytes: URL-safe and unpadded. Decoding takes the plain form too, and throws for anything else.
    static std::string ToBase64Str(std::string_view originStr);
    static std::string FromBase64StrToStr(std::string_view str);
    static std::string FromBase64StrToByteArray(std::string_view str);

    // The host's state.
    void LoadFinish(int state);
    void GetUserToken(TokenHandler onCompleteCallback);
    void GetGameInfo(ReplyHandler onCompleteCallback);
    void GetAppLanguage(ReplyHandler onCompleteCallback);  ///< Gives the name of an `AppLanguage`.
    void GetIsRoomAdmin(RoomAdminHandler onCompleteCallback);
    void GetEnvironment(ReplyHandler onCompleteCallback);
    void GetCacheDir(ReplyHandler onCompleteCallback, std::string_view type);
    void KilnGameClose(bool isShowDialog, std::string_view showMsg = {});

    // The device and the host's own screens.
    void SetAppVibrate(VibrateLevel level);
    void SetAppVibrate(int amplitude, std::int64_t milliseconds);  ///< The amplitude is not sent.
    /// Only a host on iOS would act on it, and none exists: it sends nothing.
    void IosAudioActivity() {}
    void Toast(std::string_view msg);
    void Dialog(std::string_view msg, ReplyHandler onCompleteCallback, bool cancelable = true,
                std::string_view sureText = {}, std::string_view cancelText = {});
    void UpdateStatusBarText(bool isTextDark);
    void ShowUserPanel(const Kiln::Json& user, bool isShowAtTa);
    void Recharge(ReplyHandler onCompleteCallback = {});
    void CloseAllWebView();

    /// `webHalf` 1 is a half-height view on `background`. `paramJobj` (null for none) goes with a `webResId` above 0.
    void OpenWebview(std::string_view url, ReplyHandler onCompleteCallback = {}, int webHalf = 0, int webResId = 0,
                     const Kiln::Json& paramJobj = nullptr, std::string_view background = {});

    // Sharing. Pictures are the bytes of an image file.
    void SelectShareUser(ReplyHandler onCompleteCallback);
    void ShareImage(std::string_view image, ReplyHandler onCompleteCallback);
    void SaveToPhotoAlbum(std::string_view data, ReplyHandler onCompleteCallback);
    void PermissionAlbum(ReplyHandler onCompleteCallback);
    void SharePostcard(std::int64_t id, ReplyHandler onCompleteCallback);

    /// Simplified to Traditional Chinese.
    void ConvertTextS2T(std::string_view text, ReplyHandler onCompleteCallback);

    /// Analytics through the host. An object is sent as it is; a text as the "content" of one.
    void Report(std::string_view action, const Kiln::Json& msg);

    /// Any number may be pending, with no time-out. An id that is pending already makes the call do nothing.
    void HttpRequest(RequestData data, const std::string& requestUuid, HttpHandler onCompleteCallback);

    // The card game's bets, which the host's dialog places.
    void ZamboInvest(std::string_view type, ReplyHandler onCompleteCallback);
    void ZamboIncrease(std::string_view type, std::int64_t amount, ReplyHandler onCompleteCallback);
    void ZamboSettleAccounts(std::int64_t kd);
    void ZamboCloseBetDialog();

    /// An event of the model viewer. `jsonMessage` may be null.
    void SendAppOrvikMessage(std::string_view actionName, const Kiln::Json& jsonMessage,
                             std::string_view callbackId = {});

    /// Gets the message of a call into the host that failed.
    TextHandler OnBridgeErrorCallBack;

    // What the host starts. Each slot is read when the queued call runs; a text that the host left out is empty.
    TextHandler OnAppCallKilnStartGame;  ///< Gets the decoded start text.
    TextHandler OnAppCallKilnCloseGame;  ///< Gets the game's name.
    Kiln::Delegate<std::string()> OnAppCallKilnGetCurrentGame;
    TextHandler OnAppCallKilnOpenPostCard;  ///< Gets the action's data as JSON text.
    TextHandler OnAppCallKilnGoldChange;    ///< Likewise.
    Kiln::Delegate<void(const std::string& action, const std::string& callbackId, const std::string& data)>
        GetAppOrvikMessageEvent;

    /// The entry of every action that the host starts. Never throws.
    void OnAppInitiativeCall(const std::string& message);

    /// Takes `OnAppInitiativeCall` and the reply methods. A malformed reply fails its request, and then throws.
    bool OnHostCall(const std::string& method, const std::string& text) override;
    /// A reply that was refused unread fails the request that it answers, as a reply of the host's error would.
    bool OnRefusedHostCall(const std::string& method, const Kiln::RefusedHostText& text) override;
    void OnDestroy() override;

private:
    /// Where a line of the bridge's log goes. A credential's text goes nowhere.
    enum class Disclosure { Credential, Logged, Reported };
    struct ReplyMethod;

    static void AppBridgeLog(std::string_view methodName, const std::string& jsonStr, Disclosure disclosure);
    static void InvokeAndClearEvent(Kiln::Action act);
    void InnerCallApp(const std::string& jsonStr) { InnerCallApp("call", jsonStr); }
    void InnerCallApp(const std::string& callback, const std::string& jsonStr);
    void Send(std::string_view methodName, const Kiln::Json& frame, Disclosure disclosure = Disclosure::Logged);

    static const ReplyMethod* FindReplyMethod(std::string_view name);
    void OnReply(const ReplyMethod& method, const std::string& text);
    void OnGetUserTokenCallback(const std::string& text);
    void OnGetIsRoomAdminCallback(const std::string& text);
    void OnHttpRequestCallback(const std::string& text);
    /// The ids of pending requests that `text` names, as `BridgeJson::FindCallbackIds` finds them.
    std::vector<std::string> FindPendingIds(std::string_view text) const;
    /// Fails the pending request that the first of `ids` names, if any does. True when one did.
    bool FailHttpRequest(const std::vector<std::string>& ids, const std::string& error);

    void StartGame(const Kiln::Json& jObject);
    void EndCurrentGame(const Kiln::Json& jObject);
    void GetCurrentGame(const Kiln::Json& jObject);
    void OpenPostCard(const Kiln::Json& jObject);
    void NotifyGoldChange(const Kiln::Json& jObject);
    void GetAppOrvikMessage(const Kiln::Json& jsonObject);
    void Acknowledge(std::string_view action, const Kiln::Json& message);

    /// Queues a call of whatever `slot` holds by then.
    template <class Handler, class... Args>
    void Queue(Handler AppBridge::* slot, Args... args) {
        InvokeAndClearEvent({this, [this, slot, args...] { (this->*slot)(args...); }});
    }

    bool _isInit = false;
    bool _isEnable = false;

    TokenHandler _onGetTokenComplete;
    RoomAdminHandler _onGetIsRoomAdminComplete;
    ReplyHandler _onGetGameInfoComplete;
    ReplyHandler _onGetLanguageComplete;
    ReplyHandler _onSelectShareUserComplete;
    ReplyHandler _onShareImageComplete;
    ReplyHandler _onSaveToPhotoAlbumComplete;
    ReplyHandler _onPermissionAlbumComplete;
    ReplyHandler _onOpenWebviewComplete;
    ReplyHandler _onGetEnvironmentComplete;
    ReplyHandler _onGetCacheDirComplete;
    ReplyHandler _onRechargeComplete;
    ReplyHandler _onDialogComplete;
    ReplyHandler _onSharePostcardComplete;
    ReplyHandler _onConvertTextS2TComplete;
    ReplyHandler _onZamboInvestComplete;
    ReplyHandler _onZamboIncreaseComplete;
    PendingHttpRequests _httpRequestCompleteCallback;
};

}  // namespace KavriFramework
