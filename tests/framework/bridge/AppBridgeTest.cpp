/*
 * Plays the host application's part for the app bridge: callHost records what the bridge sends,
 * and messages delivered to the AppBridge object stand for the host's replies and actions. Sent
 * takes the single recorded text, Note builds handlers that write down their arguments, and Heard
 * runs one frame and takes those notes. The frame matters because handlers run after the host's
 * call has returned, not inside it. Enable opens the bridge and drops its load message, so that a
 * test then counts just its own calls.
 */
#include "framework/bridge/AppBridge.h"

#include "framework/FrameworkTest.h"
#include "framework/analytics/EventReportManager.h"

namespace KavriFramework {
namespace {

using namespace testing;

class Bridge : public FrameworkTest {
protected:
    using Ask = std::function<void(AppBridge::ReplyHandler)>;

    Bridge() {
        // A failing call throws before it is recorded, so hostCalls holds just the texts that got
        // through. The flag is read at each call, which lets a test switch the failure on and off
        // midway.
        options.callHost = [this](const std::string& method, const std::string& text) {
            if (hostFails) throw std::runtime_error("no such class");
            hostCalls.push_back({method, text});
        };
    }

    void OnStart() override {
        FrameworkTest::OnStart();
        bridge = AppBridge::Instance();
    }

    void Enable() {
        bridge->Init(true);
        hostCalls.clear();
    }

    static void FromHost(const std::string& method, const std::string& text) {
        Scenes::DeliverHostCall("AppBridge", method, text);
    }

    /// The one text sent since the last look, with a well-formed request id replaced by "ID".
    std::string Sent() {
        // Taking the record empties it, so the next look starts afresh. With no call or several,
        // the count comes back as text, such as "2 calls", and shows up in the failed comparison.
        const auto calls = std::exchange(hostCalls, {});
        if (calls.size() != 1) return std::to_string(calls.size()) + " calls";
        const std::string id = ParseJson(calls[0].text).value("callbackId", "");
        // An id chosen by the test, such as "r1", is not 16 lowercase hex digits and therefore
        // stays in the text.
        const bool isId = id.size() == 16 && id.find_first_not_of("0123456789abcdef") == id.npos;
        return isId ? Strings::ReplaceAll(calls[0].text, id, "ID") : calls[0].text;
    }

    /// A handler that notes its arguments in `heard`.
    auto Note() {
        // Values are joined with bars: true and "late" are noted as "true|late", and an empty last
        // argument leaves a trailing bar, as in "true|".
        return [this](const auto&... values) { heard.push_back(Strings::Join({fmt::to_string(values)...}, "|")); };
    }

    std::vector<std::string> Heard() {
        // Must follow the deliveries with no Frame in between, since notes already present count
        // as handlers that ran too early.
        EXPECT_THAT(heard, IsEmpty()) << "a handler ran inside the host's call";
        Frame();
        return std::exchange(heard, {});
    }

    Kiln::Ref<AppBridge> bridge;
    std::vector<std::string> heard;
    bool hostFails = false;
};

TEST_F(Bridge, OnlyTheFirstInitSendsLoadStateOneAndOnlyWhenEnabled) {
    bridge->Init(true);
    bridge->Init(true);
    EXPECT_EQ(Sent(), R"({"api":"com.qv.kiln.loadFinish","data":{"state":1}})");

    Restart();
    bridge->Init(false);
    bridge->Toast("unseen");
    // The earlier Init(false) has settled the matter: this call sends no load message, and the
    // Toast before it was not kept for later sending.
    bridge->Init(true);
    EXPECT_THAT(hostCalls, IsEmpty());
}

TEST_F(Bridge, RequestsGoOutInTheirWireForm) {
    Enable();
    // Each row holds a request and the rest of its text after the common prefix added below. The
    // comparison is exact, so key order counts. Requests with a handler parameter carry callback
    // and callbackId even when the handler is empty; the others leave both out. Flags travel as 1
    // and 0, a null message stays as data null, a vibrate level of 3 gives duration 0, and the
    // image bytes FF FE go out as //4=.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { bridge->GetUserToken({}); },
         R"(getToken","callback":"OnGetUserTokenCallback","callbackId":"ID","data":{}})"},
        {[&] { bridge->SetAppVibrate(AppBridge::VibrateLevel::Heavy); }, R"(setAppVibrate","data":{"duration":80}})"},
        {[&] { bridge->SetAppVibrate(AppBridge::VibrateLevel{3}); }, R"(setAppVibrate","data":{"duration":0}})"},
        {[&] { bridge->KilnGameClose(true, ""); }, R"(kilnGameClose","data":{"isShowDialog":1}})"},
        {[&] { bridge->CloseAllWebView(); }, R"(closeAllWebView"})"},
        {[&] { bridge->ZamboCloseBetDialog(); }, R"(pokerThree.closeBetDialog"})"},
        {[&] { bridge->Report("a", "b"); }, R"(report","data":{"action":"a","msg":{"content":"b"}}})"},
        {[&] { bridge->SendAppOrvikMessage("onRotateStarted", nullptr); },
         R"(orvik","data":{"action":"onRotateStarted","data":null}})"},
        {[&] { bridge->SaveToPhotoAlbum("\xff\xfe", {}); },
         R"(saveToPhotoAlbum","callback":"OnSaveToPhotoAlbumCallback","callbackId":"ID","data":{"image":"//4="}})"},
        {[&] { bridge->Dialog("好😀", {}, false, "Yes"); },
         R"(dialog","callback":"OnDialogCallback","callbackId":"ID","data":{"cancelable":0,"msg":"好😀","sureText":"Yes"}})"},
        {[&] { bridge->OpenWebview("u", {}, 1, 6, {{"path", "r"}}, "#F2000000"); },
         R"(openWebview","callback":"OnOpenWebviewCallback","callbackId":"ID","data":{"url":"u","targe":"webview",)"
         R"("data":{"webHalf":1,"webResId":6,"localUrlExtra":"eyJwYXRoIjoiciJ9","background":"#F2000000"}}})"},
        {[&] { bridge->HttpRequest({.method = "GET", .path = "/p", .parameters = {{"n", 7}}}, "r1", {}); },
         R"(request","callback":"OnHttpRequestCallback","callbackId":"r1","data":{"method":"GET",)"
         R"("header":{"x-source-client":"kiln"},"path":"/p","parameters":{"n":7}}})"},
    };
    for (const auto& [request, rest] : cases) {
        request();
        EXPECT_EQ(Sent(), std::string(R"({"api":"com.qv.kiln.)") + rest);
    }
}

TEST_F(Bridge, EveryRequestIsCompletedThroughTheMethodThatItNames) {
    Enable();
    const Ask requests[] = {[&](auto done) { bridge->GetGameInfo(done); },
                            [&](auto done) { bridge->GetAppLanguage(done); },
                            [&](auto done) { bridge->GetEnvironment(done); },
                            [&](auto done) { bridge->GetCacheDir(done, "file"); },
                            [&](auto done) { bridge->ConvertTextS2T("", done); },
                            [&](auto done) { bridge->SelectShareUser(done); },
                            [&](auto done) { bridge->ShareImage("", done); },
                            [&](auto done) { bridge->SaveToPhotoAlbum("", done); },
                            [&](auto done) { bridge->PermissionAlbum(done); },
                            [&](auto done) { bridge->OpenWebview("", done); },
                            [&](auto done) { bridge->Recharge(done); },
                            [&](auto done) { bridge->Dialog("", done); },
                            [&](auto done) { bridge->SharePostcard(1, done); },
                            [&](auto done) { bridge->ZamboInvest("pair", done); },
                            [&](auto done) { bridge->ZamboIncrease("pair", 1, done); }};
    std::vector<std::string> expected;
    for (const Ask& ask : requests) {
        // The index stands twice in an expected note: first from the capture, which names the
        // handler that ran, then from the reply's error text. A reply that reached another
        // request's handler would give a pair such as 3|false|4.
        const std::string index = std::to_string(expected.size());
        ask([this, index](bool success, const std::string& text) { Note()(index, success, text); });
        expected.push_back(index + "|false|" + index);
    }
    for (int index = 0; const HostCall& call : hostCalls) {
        // The reply goes to the method named in the request's own text and carries no id, so the
        // method name alone has to find the handler.
        FromHost(ParseJson(call.text).at("callback"), fmt::format(R"({{"errno":5,"error":"{}"}})", index++));
    }
    EXPECT_EQ(Heard(), expected);
}

TEST_F(Bridge, RepliesAreReadByTheirFamilysRules) {
    // One registration serves several replies: the Recharge handler set here answers four rows and
    // the reply after them, so a reply does not clear it. The bridge has not been enabled, yet the
    // handlers are kept.
    bridge->GetAppLanguage(Note());
    bridge->GetEnvironment(Note());
    bridge->GetGameInfo(Note());
    bridge->Recharge(Note());
    bridge->GetUserToken(Note());
    bridge->GetIsRoomAdmin(Note());
    // Data may be an object or a string holding JSON; the language rows show both. Setting 3
    // becomes ZH_HK, 7 is passed on as 7, and a missing one falls back to ZH_CN. The environment
    // reads release even when the reply fails. Recharge passes its data on as text, empty when
    // absent. A token arrives unchanged, followed by the number read out of it, 42 in both rows.
    const std::tuple<const char*, const char*, Matcher<std::string>> cases[] = {
        {"OnGetAppLanguageCallback", R"({"errno":0,"data":{"languageSettings":3}})", "true|ZH_HK"},
        {"OnGetAppLanguageCallback", R"({"errno":0,"data":"{\"languageSettings\":7}"})", "true|7"},
        {"OnGetAppLanguageCallback", R"({"errno":0,"data":{}})", "true|ZH_CN"},
        {"OnGetEnvironmentCallback", R"({"errno":0})", "false|release"},
        {"OnGetGameInfoCallback", R"({"errno":0,"data":{"info":"5aW9"}})", "true|好"},
        {"OnGetGameInfoCallback", R"({"errno":0,"data":{"info":"!"}})", MatchesRegex("false\\|.+")},
        {"OnRechargeCallback", R"({"errno":0})", "true|"},
        {"OnRechargeCallback", R"({"errno":0,"data":{"a":1}})", R"(true|{"a":1})"},
        {"OnRechargeCallback", R"({"errno":0,"data":"plain"})", "true|plain"},
        {"OnRechargeCallback", R"({"errno":5})", "false|"},
        {"OnGetUserTokenCallback", R"({"errno":0,"data":{"token":"NDIsYWJj"}})", "true|NDIsYWJj|42"},
        {"OnGetUserTokenCallback", R"({"errno":0,"data":{"token":"NDI"}})", "true|NDI|42"},
        {"OnGetUserTokenCallback", R"({"errno":0})", "false||"},
        {"OnGetIsRoomAdminCallback", R"({"errno":0,"data":{"isRoomAdmin":1}})", "true|true|"},
        {"OnGetIsRoomAdminCallback", R"({"errno":2,"error":"no room"})", "false|false|no room"},
    };
    for (const auto& [method, text, expected] : cases) {
        FromHost(method, text);
        EXPECT_THAT(Heard(), ElementsAre(expected)) << text;
    }

    // An errno that is no number still completes the request, as a failure, and leaves one error
    // line.
    FromHost("OnRechargeCallback", R"({"errno":"many"})");
    EXPECT_THAT(Heard(), ElementsAre(MatchesRegex("false\\|.+")));
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(Bridge, AReplyReachesWhoeverHoldsTheSlotWhenItRuns) {
    bridge->Recharge([](bool, const std::string&) { ADD_FAILURE() << "the replaced handler ran"; });
    // This reply arrives while the first handler is in place, but the handler is looked up in the
    // next frame, when Note has taken the slot.
    FromHost("OnRechargeCallback", R"({"errno":0,"data":"late"})");
    bridge->Recharge(Note());
    EXPECT_THAT(Heard(), ElementsAre("true|late"));
}

TEST_F(Bridge, HttpRepliesAreMatchedByIdAndCompleteOnce) {
    Enable();
    // The second request under "a" is not sent while the first is pending, hence three calls for
    // four requests.
    for (const char* id : {"a", "b", "c", "a"}) bridge->HttpRequest({}, id, Note());
    EXPECT_THAT(hostCalls, SizeIs(3));
    // The second round repeats the replies after their ids have been completed and adds no notes.
    // Results come in the order of the replies, b before a, and the reply to c, with neither errno
    // nor data, counts as a failure.
    for (int repeat = 0; repeat < 2; ++repeat) {
        FromHost("OnHttpRequestCallback", R"({"errno":3,"error":"refused","callbackId":"b"})");
        FromHost("OnHttpRequestCallback",
                 R"({"errno":0,"callbackId":"a","data":{"result":"e30","serverTimeMs":1700000000123}})");
        FromHost("OnHttpRequestCallback", R"({"callbackId":"c"})");
    }
    EXPECT_THAT(Heard(), ElementsAre("false|b|refused|0", "true|a|{}|1700000000123", StartsWith("false|c|")));
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(Bridge, ARepliedTextThatIsRefusedOrCannotBeReadFailsTheRequestItNamesOnce) {
    Enable();
    for (const char* id : {"first", "last", "deep", "broken", "never"}) bridge->HttpRequest({}, id, Note());
    bridge->Recharge(Note());
    // These 3072 letters make the sizes reported below checkable: 55 bytes of JSON around them
    // give 3127 for "first", and 52 give 3124 for "last".
    const std::string filler(3 << 10, 'A');
    const auto refused = [](const char* method, const std::string& text) {
        Scenes::DeliverRefusedHostCall("AppBridge", method, Kiln::RefusedHostText::Of(text));
    };
    refused("OnHttpRequestCallback", R"({"errno":0,"callbackId" : "first","data":{"result":")" + filler + R"("}})");
    refused("OnHttpRequestCallback", R"({"errno":0,"data":{"result":")" + filler + R"("},"callbackId":"last"})");
    // "first" has been completed above, so this refusal finds nobody, and the next one names no id
    // and ends no request. Recharge needs no id, as its method name is enough.
    refused("OnHttpRequestCallback", R"({"errno":0,"callbackId":"first","data":{"result":")" + filler + R"("}})");
    refused("OnHttpRequestCallback", R"({"errno":0,"data":{"result":")" + filler + filler + R"("}})");
    refused("OnRechargeCallback", filler);
    // Ids found where the whole text was at hand: the first of them that is still pending fails.
    Kiln::RefusedHostText searched = Kiln::RefusedHostText::Of(filler);
    for (int index = 0; index < 20; ++index) searched.callbackIds.push_back("false" + std::to_string(index));
    searched.callbackIds.emplace_back("deep");
    Scenes::DeliverRefusedHostCall("AppBridge", "OnHttpRequestCallback", searched);
    // This text takes the ordinary way but breaks off inside the result. Its id is still found and
    // the request fails, which leaves nothing for the well-formed reply that follows.
    FromHost("OnHttpRequestCallback", R"({"errno":0,"callbackId":"broken","data":{"result":")" + filler);
    FromHost("OnHttpRequestCallback", R"({"errno":0,"callbackId":"broken","data":{}})");
    EXPECT_THAT(TakeErrors(), SizeIs(1));
    EXPECT_THAT(Heard(), ElementsAre("false|first|The host's reply of 3127 bytes is too long to be read|0",
                                     "false|last|The host's reply of 3124 bytes is too long to be read|0",
                                     "false|The host's reply of 3072 bytes is too long to be read",
                                     "false|deep|The host's reply of 3072 bytes is too long to be read|0",
                                     StartsWith("false|broken|")));
}

TEST_F(Bridge, ActionsAreAcknowledgedBeforeTheirHandlersRunInOrder) {
    Enable();
    bridge->OnAppCallKilnStartGame = bridge->OnAppCallKilnCloseGame = Note();
    bridge->OnAppCallKilnOpenPostCard = bridge->OnAppCallKilnGoldChange = Note();
    bridge->GetAppOrvikMessageEvent = Note();
    // Eight messages yield six notes. Missing data, or a bare 5, reaches the handler as empty
    // text, while orvik with a string for data is dropped. Names are matched by case, so
    // EndCurrentGame runs no handler and gets no answer.
    for (const char* rest : {R"(startGame","data":{"content":"5aW9"},"callback":"x","callbackId":9})",
                             R"(endCurrentGame","data":{"name":"Zambo"}})", R"(endCurrentGame","data":5})",
                             R"(openPostCard"})", R"(notifyGoldChange","data":{"coin":3}})",
                             R"(orvik","data":{"action":"rotateTo","callbackId":"7","data":{"rx":1}},"callback":"x"})",
                             R"(orvik","data":"{}"})", R"(EndCurrentGame","callback":"x"})"}) {
        FromHost("OnAppInitiativeCall", std::string(R"({"api":"kiln.kilnlobby.)") + rest);
    }
    // Sent is read before Heard runs the frame, which proves that the answer precedes the
    // handlers. The numeric id 9 comes back as the string "9", and orvik gets no acknowledgement
    // although it names a callback.
    EXPECT_EQ(Sent(), R"({"errno":0,"error":"Success","callbackId":"9","data":{}})");
    EXPECT_THAT(Heard(), ElementsAre("好", "Zambo", "", "", R"({"coin":3})", R"(rotateTo|7|{"rx":1})"));
}

TEST_F(Bridge, TheCurrentGameGoesToTheMethodThatTheHostNames) {
    Enable();
    const auto ask = [this] {
        FromHost("OnAppInitiativeCall", R"({"api":"kiln.kilnlobby.getCurrentGame","callback":"onGame"})");
        Frame();
    };
    ask();
    EXPECT_THAT(hostCalls, IsEmpty());
    bridge->OnAppCallKilnGetCurrentGame = [] { return std::string("None"); };
    ask();
    // The method is read first because Sent empties the record.
    EXPECT_EQ(hostCalls.at(0).method, "onGame");
    EXPECT_EQ(Sent(), R"({"errno":0,"error":"Success","data":{"info":"Tm9uZQ"}})");
}

TEST_F(Bridge, AFailingHostIsReportedLaterAndTriedAgain) {
    Enable();
    bridge->OnBridgeErrorCallBack = Note();
    hostFails = true;
    // The exception does not leave Toast: it becomes an error line at once, and the handler gets
    // its message in the next frame. The lost text is not sent again, since Sent below finds a
    // single call.
    bridge->Toast("lost");
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Exception:")));
    EXPECT_THAT(Heard(), ElementsAre("no such class"));
    hostFails = false;
    bridge->Toast("seen");
    EXPECT_THAT(Sent(), HasSubstr("seen"));
}

TEST_F(Bridge, CredentialsStayOutOfTheLogEvenWhenMalformed) {
    bridge->OnAppCallKilnStartGame = Note();
    bridge->HttpRequest({}, "a", {});
    const std::pair<const char*, std::string> messages[] = {
        {"OnGetUserTokenCallback", R"({"errno":0,"data":{"token":"SECRET"}})"},
        {"OnGetGameInfoCallback", R"({"errno":0,"data":{"info":"SECRET"}})"},
        {"OnGetGameInfoCallback", R"({"errno":"SECRET"})"},
        {"OnHttpRequestCallback", R"({"errno":0,"callbackId":"a","data":{"result":"SECRET"}})"},
        {"OnAppInitiativeCall", R"({"api":"kiln.kilnlobby.startGame","data":{"content":"SECRET!"}})"},
        {"OnAppInitiativeCall", R"({"api":"kiln.kilnlobby.StartGame","data":{"content":"SECRET"}})"}};
    for (const auto& [method, text] : messages) {
        FromHost(method, text);
        // Cutting off three characters breaks the JSON, so the same value is also tried as
        // unreadable text.
        FromHost(method, text.substr(0, text.size() - 3));
    }
    Frame();
    // The line naming the method is still logged, but with nothing after jsonStr.
    EXPECT_THAT(TakeLog(),
                AllOf(Each(Not(HasSubstr("SECRET"))),
                      Contains("<Kiln App Bridge Log>      methodName: OnGetGameInfoCallback     jsonStr: ")));
    TakeErrors();
}

TEST_F(Bridge, NonsenseFromTheHostOnlyWritesErrorLines) {
    Enable();
    bridge->OnAppCallKilnStartGame = Note();
    for (const char* method : {"OnAppInitiativeCall", "OnHttpRequestCallback", "OnGetUserTokenCallback",
                               "OnGetIsRoomAdminCallback", "OnGetCacheDirCallback", "Unknown"}) {
        // Six methods times eight texts: each pair must give exactly one error line, the 9999
        // nested brackets included.
        for (const std::string& text : std::vector<std::string>{
                 "", "[]", "null", "\xff{", std::string(9999, '['), R"({"errno":0,"data":[1]})",
                 R"({"api":"kiln.kilnlobby.startGame"})", R"({"api":"kiln.kilnlobby.orvik","data":{"action":[]}})"}) {
            FromHost(method, text);
            // Heard comes first because it runs the frame; error lines written then are counted as
            // well.
            EXPECT_THAT(Heard(), IsEmpty());
            EXPECT_THAT(TakeErrors(), SizeIs(1)) << method << " " << text.substr(0, 60);
        }
    }
}

TEST_F(Bridge, AReportMeantForTheHostGoesThereOnlyWhenHosted) {
    Enable();
    const auto reports = EventReportManager::Instance();
    EXPECT_TRUE(reports->Report("won", "{}", true));
    EXPECT_THAT(hostCalls, IsEmpty());
    // The return value tells the two ways apart: true when the report stays off the bridge, false
    // when the host gets it.
    EXPECT_FALSE(reports->SetIsBridge(true).Report("won", "{}", true));
    EXPECT_THAT(Sent(), AllOf(HasSubstr("won"), HasSubstr("infoExtra")));

    // The cut is made in the long string: 16384 of its 20000 letters stay, followed by a mark with
    // the full size. The limit of 16500 leaves fewer than 116 bytes for that mark and all the text
    // around it.
    AppBridge::Instance()->Report("won", {{"d", std::string(20000, 'x')}});
    EXPECT_THAT(Sent(), AllOf(HasSubstr(std::string(16384, 'x') + "…(20000 bytes)"), SizeIs(Lt(16500))));
}

}  // namespace
}  // namespace KavriFramework
