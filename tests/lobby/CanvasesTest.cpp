/*
 * Drives the lobby's covers, toasts, curtain, tween presets, frame rate label and cameras in a
 * running lobby, then checks what is visible, which callbacks ran and in what order. The
 * LobbyCanvases tests rely on timing: each waits for a chosen point in an animation and looks at
 * the widgets there. Steps within a test build on one another, because a canvas or panel keeps the
 * state that the step before left on it. The LobbySettings tests draw nothing and check the
 * language table and the orientation that the host can read.
 */
#include "framework/language/LanguageManager.h"
#include "framework/ui/UIManager.h"
#include "lobby/LobbyTest.h"
#include "lobby/canvases/CenterInfoMsgCanvas.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/canvases/GeneralLoadingCanvas.h"
#include "lobby/canvases/LinkOverlayCamera.h"
#include "lobby/canvases/LoadingCanvas.h"
#include "lobby/canvases/UiTweenPresets.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/config/ConfigTableManager.h"
#include "lobby/config/ScreenOrientationTool.h"
#include "lobby/debug/FPSDisplay.h"
#include "platform/base/FrameLoop.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/render/Camera.h"

namespace AssetsLobbyCoreApp {
namespace {

class LobbyCanvases : public DrawnLobbyTest {
protected:
    void SetUp() override {
        DrawnLobbyTest::SetUp();
        // The idle lobby runs at 5 frames per second, or 0.2 seconds a frame, which is too coarse
        // for the waits of 0.1 to 0.5 seconds in these tests.
        FrameLoop::SetTargetFrameRate(60);
        driver->Wait(0.3);
    }
};

TEST_F(LobbyCanvases, TheCloseCoverFreezesTheGameWhileItIsTornDown) {
    EnterGame({.game = "TarvoMatch"});
    driver->Wait(0.2);
    const KilnHost::Picture game = Shot("lobby-placeholder");
    driver->Close();
    AwaitScene("GameLobbyScene");
    // The scene has already changed here, yet the picture must equal the last game frame byte for
    // byte: the cover holds that frame until load state 3.
    EXPECT_TRUE(driver->Shot().bytes == game.bytes);
    AwaitLoadState(3);
    EXPECT_NE(Shot("lobby-idle").At(5, 5), game.At(5, 5));

    std::string calls;
    // The callback may run only once the cover stands, so it looks for CaptureScreen itself and
    // records "early" if it came too soon.
    GameCloseCanvas::Open([&] { calls += Scenes::Find("CaptureScreen") ? "covered " : "early "; });
    driver->Wait(1);
    GameCloseCanvas::Close([&] { calls += "closed "; });
    // A second Close in a row must still run its callback, or a caller waiting for it would hang.
    // Nothing waits before the check, so both callbacks run inside Close.
    GameCloseCanvas::Close([&] { calls += "again"; });
    EXPECT_EQ(calls, "covered closed again");
}

TEST_F(LobbyCanvases, AToastWrapsByItsWidthAndEachMessageRestartsTheWait) {
    // The cases fit a limit of 36 narrow columns with a Chinese character counting as two: 18 of
    // them make 36 and stay in Manual, while 37 letters or 19 characters (38) move to Auto.
    // Without mayWrap even 19 stay in Manual.
    const std::string eighteen = "请输入或者选择测试用户请输入或者选择";
    const std::vector<std::tuple<std::string, bool, std::string>> cases{{eighteen, true, "Manual"},
                                                                        {eighteen + "请", false, "Manual"},
                                                                        {std::string(37, 'a'), true, "Auto"},
                                                                        {eighteen + "请", true, "Auto"}};
    for (const auto& [message, mayWrap, layout] : cases) {
        CenterInfoMsgCanvas::Open(message, 2, mayWrap);
        driver->Wait(2.2);
        EXPECT_THAT(driver->Require(message).path, EndsWith(layout + "/MsgText"));
        // The second message is checked 4.4 seconds after the first one opened. Had its Open not
        // restarted the 2 second wait, the toast would have faded by then.
        EXPECT_EQ(The<CanvasGroup>("CenterInfoMsgCanvas")->Alpha(), 1);
    }
    Shot("lobby-toast");
    driver->Wait(0.3);
    EXPECT_EQ(The<CanvasGroup>("CenterInfoMsgCanvas")->Alpha(), 0);

    const Ref<Font> own = New<Font>("own", nullptr);
    // A font set by hand reveals whether Open touches it: with no main font to apply, the text has
    // to keep the font it has.
    The<Text>("Manual/MsgText")->SetFont(own);
    CenterInfoMsgCanvas::Open("hi");
    EXPECT_EQ(The<Text>("Manual/MsgText")->GetFont(), own) << "no main font is loaded yet";
}

TEST_F(LobbyCanvases, TheLoadingCoverShowsAtOnceOrAfterItsDelay) {
    GeneralLoadingCanvas::Open();
    // No wait comes before this check, so an Open without a delay has to show the spinner within
    // the call.
    EXPECT_TRUE(IsVisible("Spinner"));
    EXPECT_FALSE(IsVisible("TextContent"));
    GeneralLoadingCanvas::Close();

    GeneralLoadingCanvas::Open("正在重新连接…", 1);
    // With a delay of 1 second the cover is still hidden at 0.9 and is there at 1.4.
    driver->Wait(0.9);
    EXPECT_FALSE(IsVisible("Spinner"));
    driver->Wait(0.5);
    EXPECT_EQ(TextOf("TextContent"), "正在重新连接…");
    Shot("lobby-cover");

    const Ref<Font> own = New<Font>("own", nullptr);
    GeneralLoadingCanvas::Close();
    driver->Wait(0.1);
    // The font goes onto the loaded asset, not onto a live canvas, so it shows up below only if
    // the next Open builds its canvas from that asset. The wait before it lets the closed cover go
    // first.
    Resources::Load<SceneObject>(GeneralLoadingCanvas::kPath)->GetComponentInChildren<Text>(true)->SetFont(own);
    GeneralLoadingCanvas::Open("hi");
    EXPECT_EQ(The<Text>("TextContent")->GetFont(), own) << "no main font is loaded yet";
}

TEST_F(LobbyCanvases, TheFrameRateLabelSettlesOnTheTrueRate) {
    const Ref<SceneObject> object = SceneObject::Create("Rate");
    const Ref<Text> label = object->AddComponent<Text>();
    object->AddComponent<FPSDisplay>()->fpsText = label;
    driver->Wait(2);
    EXPECT_EQ(label->GetText(), "FPS: 60.00");
}

TEST_F(LobbyCanvases, TheCurtainFinishesFillingBeforeItEmptiesAndCloses) {
    std::vector<double> times;
    // The start time is captured when the lambda is made, so both callbacks are measured from the
    // moment before Init.
    const Action note = [&, start = host->Now()] { times.push_back(host->Now() - start); };
    LoadingCanvas::Init(0.5, note);
    // Close arrives while the curtain is still filling. It must queue behind the fill: the first
    // callback comes at about 0.75 seconds and the second at about 2.05, so the check after 1
    // second sees a full slat.
    LoadingCanvas::Close(note);
    driver->Wait(1);
    EXPECT_EQ(The<Image>("Slat3")->FillAmount(), 1);
    EXPECT_EQ(TextOf("Dots"), "...");
    driver->Wait(0.45);
    Shot("lobby-curtain");
    driver->Wait(1);
    EXPECT_THAT(times, ElementsAre(DoubleNear(0.75, 0.08), DoubleNear(2.05, 0.1)));
    EXPECT_FALSE(Scenes::Find("Curtain"));
}

TEST_F(LobbyCanvases, AHideInterruptsAShowAndEveryPresetEndsWhereItShould) {
    using namespace UiTweenPresets;
    const Ref<SceneObject> go = SceneObject::Create("Panel");
    std::string calls;
    const auto note = [&](const char* word) { return Action([&calls, word] { calls += word; }); };
    // Waits until the tweens are over and empties the call log, so each expectation sees only the
    // callbacks of the steps since the last one.
    const auto state = [&] {
        driver->Wait(1);
        return std::tuple(std::exchange(calls, ""), go->IsActiveSelf(), go->GetComponent<CanvasGroup>()->Alpha(),
                          go->GetTransform()->LocalScale().y);
    };
    // The panel is already active, so there is nothing to show and the callback is not run.
    DoShowUIByFade_0_1(go, true, note("already shown"));
    EXPECT_THAT(state(), FieldsAre("", true, 1, 1));
    go->SetActive(false);
    DoShowUIByFade_0_1(go, true, note("shown"));
    driver->Wait(0.1);
    // The hide starts 0.1 seconds into the show and replaces it: "shown" must not appear, and the
    // panel ends inactive with alpha 0.
    DoShowUIByFade_0_1(go, false, note("hidden"));
    EXPECT_THAT(state(), FieldsAre("hidden", false, 0, 1));

    DoBlink_Fade0_1(go);
    EXPECT_THAT(state(), FieldsAre("", true, 1, 1));
    // Scaling away leaves alpha at 1 and the scale at 0, so the next preset has to restore the
    // scale as well as the active flag.
    DoShowUIByScale_000_111(go, false, note("shrunk"));
    EXPECT_THAT(state(), FieldsAre("shrunk", false, 1, 0));
    DoShowUIByFade_075_1_Add_Scale_125_1(go, true, note("landed"));
    EXPECT_THAT(state(), FieldsAre("landed", true, 1, 1));
    DoButtonAnim_QElasticScaling(go, "Pressed", note("pressed"));
    // The second animation takes over from the first. Neither callback runs, and the scale rests
    // at 1.05.
    DoButtonAnim_QElasticScaling(go, "Highlighted", note("highlighted"));
    EXPECT_THAT(state(), FieldsAre("", true, 1, 1.05F));
    DoPopupAnim_ScaleAndFade_Mask(go, SceneObject::Create("Mask"), false, note("popped"));
    // Unlike the hides above, the closed popup stays active with alpha and scale at 0, while its
    // mask is destroyed.
    EXPECT_THAT(state(), FieldsAre("popped", true, 0, 0));
    EXPECT_FALSE(Scenes::Find("Mask"));

    std::vector<int> counted;
    DoToInt(0, 100, [&](int value) { counted.push_back(value); });
    driver->Wait(1);
    EXPECT_TRUE(std::ranges::is_sorted(counted));
    EXPECT_EQ(counted.back(), 100);
}

TEST_F(LobbyCanvases, ThePagesCameraFollowsAScenesCameraAndIsFreedOnTheWayBack) {
    EnterGame({.game = "TarvoMatch"});
    const Ref<Camera> pages = UIManager::Instance()->UiRootCamera();
    // Set before the link is added, so that the same value on the pages camera shows it was taken
    // over from the scene's camera.
    Camera::Main()->allowMsaa = true;
    Camera::Main()->Host().AddComponent<LinkOverlayCamera>();
    driver->Wait(0.1);
    EXPECT_THAT(Camera::Main()->Stack(), ElementsAre(pages));
    EXPECT_TRUE(pages->allowMsaa);
    LeaveGame();
    // The scene's camera leaves with the game, so the pages camera must stop being an overlay on
    // its stack.
    EXPECT_EQ(pages->RenderType(), CameraRenderType::Base);
}

using LobbySettings = LobbyTest;

TEST_F(LobbySettings, EveryTextHasFourLanguagesAndOtherLanguagesReadSimplifiedChinese) {
    std::set<std::string> keys;
    for (const auto& [id, row] : ConfigTableManager::Instance()->ELanguageTable()) {
        EXPECT_EQ(row.Id, id);
        // The insert reports false for a key that an earlier row already used, which catches
        // duplicates across the whole table.
        EXPECT_TRUE(keys.insert(row.IdKey).second) << id;
        EXPECT_THAT((std::array{row.ZH_CN, row.ZH_TW, row.ZH_HK, row.EN_GB}), Each(Not(""))) << id;
    }
    using enum EnumLanguage;
    // Japanese has no column in the table and reads the Simplified Chinese one. The lookups by
    // number and by key must agree for each language.
    for (const auto& [language, text] : {std::pair(ZH_TW, "點擊螢幕重試"), std::pair(ZH_HK, "點擊屏幕重試"),
                                         std::pair(EN_GB, "Tap the screen to retry"), std::pair(JA, "点击屏幕重试")}) {
        LanguageManager::Instance()->SetCurrentSystemLanguage(language);
        EXPECT_EQ(LobbyText(12016), text);
        EXPECT_EQ(CommonLanguageHelper::Instance()->GetLanguageByELanguageStringKey("TapToRetry"), text);
    }
    // An unknown id gives an empty text, not a failure.
    EXPECT_EQ(LobbyText(99999), "");
}

TEST_F(LobbySettings, TheHostCanReadTheWantedOrientation) {
    ScreenOrientationTool::SetAutoRotation();
    EXPECT_EQ(std::pair(Counter("orientation"), Counter("autoRotations")), std::pair(5, 0b1111));
    ScreenOrientationTool::SetLandscapeLeft();
    EXPECT_EQ(std::pair(Counter("orientation"), Counter("autoRotations")), std::pair(3, 0b0100));
}

}  // namespace
}  // namespace AssetsLobbyCoreApp
