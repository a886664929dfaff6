/*
 * Drives a launch from the first scene to the start page or a level. `OnFirstFrame` sends the
 * status `UserData`, and the handler in this class answers it by starting the requests of
 * `StartupChain`. Later statuses come back to the same handler, which starts the map preparation
 * and, on success, hands `EnterGameScene` to the loading window as a callback. `status` remembers
 * the stage for the error log.
 */
#include "games/quillon/startup/Initialize.h"

#include "framework/extensions/DebugManager.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/tree/TreeNodeRoot.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/popups/SettingSwitches.h"
#include "games/quillon/postcards/PostcardRewards.h"
#include "games/quillon/postcards/TextRenderToTexture.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/startup/ClearResourceseNode.h"
#include "games/quillon/startup/GameScenes.h"
#include "games/quillon/startup/LobbyCamera.h"
#include "games/quillon/view/PageHelper.h"
#include "lobby/config/RuntimeConfig.h"
#include "lobby/launch/LobbyAppManager.h"
#include "lobby/patch/LoadingEvents.h"
#include "lobby/patch/LoadingPage.h"
#include "platform/base/FrameLoop.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/text/Font.h"
#include "platform/toolkit/UiRoot.h"
#include "platform/toolkit/UiText.h"

namespace QuillonApp {
namespace {

using AssetsLobbyCoreApp::LobbyAppManager;
using Status = InGameResourcesInitializedStatus;

constexpr int kFrameRate = 30;
constexpr float kDesignHeight = 1624;
constexpr const char* kFontName = "QuillonSans";
// Compared with the player's `Guide` count: 0 or 1 means that the first level's guide is
// unfinished, 2 or more that it is done.
constexpr int kGuideStepsInFirstLevel = 2;

// The agent is added only if the settings exist, can be parsed and have both switches on. Missing
// or unreadable settings just mean no agent.
void ResetAutoTest() {
    const auto settings = Resources::Load<TextAsset>("RuntimeConfig");
    const auto config = settings ? TryFromJsonText<AssetsLobbyCoreApp::RuntimeConfig>(settings->Text()) : std::nullopt;
    if (config && config->IsAutoConnectAutoTest && config->IsToolkitUi) EventBlackboard::Ins()->AddAutoTestAgent();
}

/// Notes the postcard with which the host opened the game, and reports the entry.
void RecordEntry(const std::string& extraText) {
    std::optional<GameEnterExtra> extra;
    if (!extraText.empty()) {
        // `extra` is assigned only after the whole text has been parsed, so a malformed text
        // leaves it empty and counts as a regular entry with postcard 0. A text with `postcardId`
        // 7 records 7 and is reported as an entry through a postcard.
        DebugManager::Guarded("EnterGameScene() extra error:",
                              [&] { extra = FromJsonText<GameEnterExtra>(extraText); });
    }
    EventBlackboard::Ins()->SetEnterPostcard(extra ? extra->postcardId : 0);
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::EnterGame,
                                          {extra ? "点击明信片进入游戏" : "常规进入游戏"});
}

// Without prepared maps the answer is no, whatever the guide's state, and the player gets the
// start page. Otherwise an unfinished first guide is enough, and so is a current level whose
// config row marks it as a guide. A level without a row doesn't count as one.
bool GoesStraightToLevel() {
    if (!GameMapDownloader::Ins()->IsInitSuccess()) return false;
    const LevelInfos& level = CurrentLevel();
    const LevelConfigle* row = LevelConfigHelper::Ins()->GetLevelConfigle(level.styleType, level.LevelId);
    return Player().GameData.Guide < kGuideStepsInFirstLevel || (row && row->IsGuide());
}

// Does without the start page, so `ClickStart` is logged here although nothing was clicked. The
// postcard noted by `RecordEntry` is reset to 0, which means that `RecordEntry` has to run
// earlier.
void EnterGuideLevel() {
    PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
    EventBlackboard::Ins()->SetEnterPostcard(0);
    EventBlackboard::Ins()->GenerateGameID();
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ClickStart);
    GameScenes::LoadGame();
}

}  // namespace

void Initialize::OnCreate() {
    // Kept so that later callbacks can tell whether this launch is still the running one.
    launch = LobbyAppManager::Instance()->LaunchScope().GetLiveness();
    ITreeNodeExtend::Create<TextRenderToTexture>(ITreeNodeExtend::RootOnMainThread());
    ClearResourceseNode::Create(ITreeNodeExtend::RootOnMainThread());
    FrameLoop::SetTargetFrameRate(kFrameRate);
    // In front, the lobby's camera keeps the loading window above this scene; `OnDestroy` moves it
    // behind.
    SetLobbyCamera(kLobbyCameraInFront, CameraRenderType::Base);
    PlayerInfoPrefs::RegisterSharedFiles();
}

void Initialize::OnEnable() {
    // Has to be in place before `OnFirstFrame` sends the first status, since the handler is what
    // calls `GetUserData`.
    DataEventListener::Hander()->Register<InGameResourcesInitEvent>(this, &Initialize::InGameResourcesInitHandler);
}

void Initialize::OnDisable() {
    DataEventListener::Hander()->UnRegister<InGameResourcesInitEvent>(this, &Initialize::InGameResourcesInitHandler);
}

void Initialize::OnFirstFrame() {
    if (!launch.IsAlive()) return;
    ResetAutoTest();
    UiText::SetDefaultFont(AssetPackageManager::LoadAssetSync(kFontName).As<Font>());
    UiRoot::Get()->SetDesignHeight(kDesignHeight);
    // Sent last, once the font and the design height are set, because it sets the chain going.
    StartupChain::Send(Status::UserData, "初始化游戏数据");
}

void Initialize::OnDestroy() {
    // Once the launch has ended, the window and the camera are the lobby's again.
    if (!launch.IsAlive() || Teardown::IsUnderWay()) return;
    // Runs on the ordinary change to the next scene. In a teardown, `ClearAllSingleton` has the
    // lobby's camera in front, and moving it behind here would undo that.
    AssetsLobbyCoreApp::LoadingPage::Instance()->ClosePage();
    SetLobbyCamera(kLobbyCameraBehind, CameraRenderType::Overlay);
}

void Initialize::InGameResourcesInitHandler(const InGameResourcesInitEvent& event) {
    switch (event.Status) {
        case Status::UserData:
            status = event.Status;
            StartupChain::Ins()->GetUserData();
            break;
        case Status::Config: status = event.Status; break;
        case Status::Map:
            status = event.Status;
            GameMapDownloader::Ins()->PreLoadingInitializeGuideLevel();
            break;
        case Status::Fail:
            // Logged before `status` is overwritten, as it still names the stage that broke: a
            // failure during `Config` is logged under `Config`, and only then does `status` become
            // `Fail`.
            DebugManager::LogError(fmt::format("初始化{}失败, errMsg = {}", EnumName(status), event.desc));
            status = event.Status;
            break;
        case Status::Success:
            AssetsLobbyCoreApp::InGameEventDefine::InGameResourcesFinish::SendEventMessage(
                {this, &Initialize::EnterGameScene});
            break;
        default: break;
    }
}

void Initialize::EnterGameScene() {
    SettingSwitches::ApplyToUiRoot();
    RecordEntry(LobbyAppManager::Instance()->Extra());
    // The timer is needed only if an earlier postcard is on record as failed; 0 or less means that
    // there is none.
    if (GameDataHander::Ins()->GetPostcardData().GetNextFailPostcard() > 0)
        QuilloHttpHelper::Ins()->StartSendPostcardTimer();
    PostcardRewards::SettleEarlierGifts();
    // Decided last, so the settings, the entry report and the earlier gifts are handled on both
    // ways into the game.
    GoesStraightToLevel() ? EnterGuideLevel() : GameScenes::LoadStart();
}

}  // namespace QuillonApp
