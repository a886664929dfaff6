/*
 * Works the debug login screen of a standalone lobby through taps, typed text and a slider drag,
 * and checks what comes out: the bridge info, the requests to the sandbox, the error text or the
 * render settings. A successful login leads into the same launch as a host's start command, and
 * leaving the game leads back to the screen with its choices kept. One test opens the canvas with
 * its own callback instead, so that it can collect logins without launching anything.
 */
#include "framework/ui/EventButtonListener.h"
#include "gateway/PlexorWebSocketHelper.h"
#include "lobby/LobbyTest.h"
#include "lobby/debug/LoginDebugCanvas.h"
#include "platform/engine/render/QualitySettings.h"

namespace AssetsLobbyCoreApp {
namespace {

class DebugLogin : public DrawnLobbyTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the option is in place for
    // whatever SetUp starts.
    DebugLogin() { options.standalone = true; }

    void Type(const std::string& field, const std::string& text) { The<InputField>(field)->SetText(text); }
    // A chosen button is known by its visible SelectImage child.
    bool IsChosen(const std::string& button) { return IsVisible(button + "/SelectImage"); }
};

TEST_F(DebugLogin, TapsLaunchAGameAndTheChoicesAreThereOnTheWayBack) {
    EXPECT_TRUE(IsChosen("房间对战") && IsChosen("简体中文"));
    driver->Tap("歌词拼图");
    driver->Tap("英语全球");
    const KavriFramework::TouchHandle* click =
        The<KavriFramework::EventButtonListener>("英语全球")->Slot(KavriFramework::EnumTouchEventType::OnClick);
    EXPECT_TRUE(click && click->touchHandleData.pointerEventData) << "the tap went through the listener";
    driver->Tap("TestUsers");
    driver->Tap("202");
    // The environment is not tapped anywhere: it reads NEW_TEST after user 202 is picked, and the
    // bridge info below must carry the same one.
    EXPECT_EQ(TextOf("CurEnvText"), "NEW_TEST 环境");
    Shot("lobby-login");
    driver->Tap("LoginButton");
    AwaitScene("Initialize");
    EXPECT_THAT(*Lobby()->CurBridgeInfo, FieldsAre(202, Sandbox().TokenFor(202), EnumLanguage::EN_GB,
                                                   EnumGameCode::Quillon, KavriEnvType::NEW_TEST, ""));
    EXPECT_THAT(Sandbox().TakeRequests(), Contains(Field(&KilnSandbox::Request::query,
                                                         StartsWith("tag=Quillon&os=android&version=1.0.0&_sign="))));

    Root()->CallAppExitGame();
    AwaitVisible("LoginButton");
    EXPECT_TRUE(IsChosen("歌词拼图") && IsChosen("英语全球"));
    EXPECT_EQ(The<InputField>("UserId")->GetText(), "202");
    // A standalone lobby has no host to report to, so the whole round trip must leave no calls
    // behind.
    EXPECT_THAT(host->TakeCalls(), IsEmpty());
}

TEST_F(DebugLogin, RefusalsAreShownAndTheScreenStays) {
    Type("UserId", "");
    driver->Tap("LoginButton");
    AwaitVisible("请输入用户Id", 1);

    Type("UserId", "1");
    // The sandbox answers the login with an error status. The screen must show it, log it once,
    // drop the spinner and leave the state at Init, so that the user can try again.
    Sandbox().SetFault({.path = "/test/api/login", .kind = FaultKind::Status});
    driver->Tap("LoginButton");
    driver->Wait(3);
    EXPECT_THAT(TextOf("ErrorText"), AllOf(HasSubstr("500"), HasSubstr("模拟登录获取Token失败")));
    EXPECT_THAT(TakeErrors(), SizeIs(1));
    EXPECT_FALSE(IsVisible("Spinner"));
    EXPECT_EQ(Root()->State(), State::Init);
}

TEST_F(DebugLogin, TheViewerNeedsNoTokenAndAPastedOneIsEncoded) {
    std::vector<DB_BridgeInfo> logins;
    // The canvas that is already open launches games, so it is closed and given time to go before
    // one with the collecting callback takes its place.
    LoginDebugCanvas::Close();
    driver->Wait(0.1);
    LoginDebugCanvas::Open([&](DB_BridgeInfo info) { logins.push_back(std::move(info)); });
    driver->Tap("模型展示");
    driver->Tap("LoginButton");
    // Three login taps yield two logins, so one of the taps made before an id and token were typed
    // adds nothing.
    driver->Tap("TokenLoginButton");
    Type("UserId", "42");
    // The pasted text is plain and reaches the callback as Base64: "42,x" becomes "NDIseA==".
    Type("Token", "42,x");
    driver->Tap("TokenLoginButton");
    EXPECT_THAT(logins, ElementsAre(FieldsAre(0, "", _, EnumGameCode::Orvik, _, EndsWith("/OrvikModel/orvik\"}")),
                                    FieldsAre(42, "NDIseA==", _, EnumGameCode::Orvik, KavriEnvType::DEV, "")));
    EXPECT_THAT(TakeRequestPaths("login"), IsEmpty());

    driver->Tap("AdvancedButton");
    Type("WebSocketUrl", "wss://gateway.example/ws");
    // The address changes as soon as the text is set, with no button to confirm it.
    EXPECT_EQ(PlexorWebSocketHelper::Instance()->Address, "wss://gateway.example/ws");
    driver->Wait(0.3);
    Shot("lobby-login-advanced");
}

TEST_F(DebugLogin, TheQualityPageSetsLevelAndScaleAndPutsTheScalesBack) {
    const auto scale = [] { return QualitySettings::CurrentPipeline()->RenderScale(); };
    EXPECT_EQ(QualitySettings::PipelineAt(0)->RenderScale(), 0.85F);
    driver->Tap("QualityButton");
    driver->Wait(0.3);
    driver->Tap("Balanced");
    EXPECT_THAT(std::tuple(QualitySettings::Level(), scale(), TextOf("RenderAccuracyText")), FieldsAre(2, 0.9F, "0.9"));
    Shot("lobby-quality");

    const KilnHost::Point handle = driver->Require("Handle").Center();
    driver->Drag({handle, {745, handle.y}});
    // The drag takes the label to 2.5, but the pipeline holds 2.0, so the two are compared
    // separately.
    EXPECT_THAT(std::tuple(scale(), TextOf("RenderAccuracyText")), FieldsAre(2.0F, "2.5"));
    driver->Tap("QualityButton");
    AwaitGone("Balanced", 1);
    // Closing the page undoes the dragged scale, from 2.0 back to 0.9, but keeps the chosen level.
    EXPECT_THAT(std::tuple(QualitySettings::Level(), scale()), FieldsAre(2, 0.9F));
}

}  // namespace
}  // namespace AssetsLobbyCoreApp
