/*
 * Runs the start page: it shows the chosen style and its current level, and leads from the start
 * button through fetch to the level popup. Level and postcard events store what happened;
 * CheckNeedGuide then works through it in order: style guide or postcard reveal, postcard guide,
 * unlimited power, and at last either the automatic level popup or the plain button state.
 * isContinue carries the wish for that popup along the chain, and the steps that show a guide, a
 * won postcard or the postcard page clear it.
 */
#include "games/quillon/pages/StartView.h"

#include <fmt/format.h>

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/ui/ImageFrameAnimate.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/guides/NewbieGuide.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/pages/StyleChangeButton.h"
#include "games/quillon/pages/StylePanelView.h"
#include "games/quillon/popups/GameSettingPopup.h"
#include "games/quillon/popups/InfinitePowerBox.h"
#include "games/quillon/popups/LevelStartPopup.h"
#include "games/quillon/popups/OpenPostcardPage.h"
#include "games/quillon/postcards/PostcardEnterButton.h"
#include "games/quillon/postcards/PostcardManager.h"
#include "games/quillon/startup/Initialize.h"
#include "games/quillon/startup/LobbyCamera.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/PopupHelper.h"
#include "lobby/launch/GameManager.h"
#include "lobby/rank/CommonRankCanvas.h"

namespace QuillonApp {
namespace {

constexpr int kLevelText = 2;
constexpr int kMoreComingText = 8;
constexpr int kAllDoneText = 9;
constexpr int kPostcardGuideText = 72;
constexpr int kRankText = 79;
constexpr int kScoreUnitText = 84;

// Pairs each style with the child of the page that is its background; SwithStyle leaves just the
// matching one visible.
constexpr std::pair<StyleType, std::string_view> kBackgrounds[] = {
    {StyleType::T_00, "00"}, {StyleType::T_90, "90"}, {StyleType::T_7080, "7080"}, {StyleType::T_tiktok, "douyin"}};

constexpr Seconds kIdlePause = 2;
constexpr Seconds kBeforeGuide = 0.1;
constexpr int kStyleGuideStep = 3;
constexpr Vec3 kPostcardTipOffset{75, -85, 0};
constexpr int kLevelStartLayer = 4;

// Null stands for a level past the end of the config. With rows up to 50, a player at level 51
// gets null, and the page shows the all-done state.
const LevelConfigle* CurrentRow() {
    return LevelConfigHelper::Ins()->GetLevelConfigle(CurrentLevel().styleType, CurrentLevel().LevelId);
}

Ref<StylePanelView> LoadStylePanel() {
    return ViewManager::LoadPage<StylePanelView>("start_page", "style_panel");
}

Ref<SceneObject> MakeLoadingAnimation() {
    const Ref<SceneObject> prefab = AssetPackageManager::LoadAssetSync("LoadingAnimate").As<SceneObject>();
    // A missing prefab or one without ImageFrameAnimate gives null, and OpenRankingList passes
    // that on.
    if (!prefab || !prefab->GetComponent<ImageFrameAnimate>()) return nullptr;
    const Ref<SceneObject> instance = Instantiate(prefab);
    instance->GetComponent<ImageFrameAnimate>()->Play();
    return instance;
}

}  // namespace

void StartView::OnCreate() {
    View()->MakeFullScreen();
    PageHelper::SetGComponentValue(View(), *this);
    unlockText->SetText(GameText(kMoreComingText));
    achiveButton->GetChild<UiText>("Title")->SetText(GameText(kRankText));
    btn_start->GetChild("hard_icon")->SetVisible(false);

    level_up_tran = btn_start->GetTransition("level_up_tran");
    // The title changes inside the animation, at the ChangeLevelText hook, so the code that plays
    // level_up_tran does not set the text itself.
    level_up_tran->SetHook("ChangeLevelText", {this, &StartView::SetLevelText});
    // OnEnable starts these and OnDisable stops them.
    idleLoops = {btn_start->GetChild<UiComponent>("fluxay")->GetTransition("wipes_anim"),
                 achiveButton->GetChild<UiComponent>("n6")->GetTransition("t0"),
                 postcardButton->GetTransition("postcard_anim")};

    BindButtons();
    Listen();
    PageHelper::Ins()->EconomyShow(EconomyStateType::Show);
}

void StartView::BindButtons() {
    btn_start->onClick.Add(this, &StartView::BtnStartHandler);
    achiveButton->onClick.Add(this, &StartView::OpenRankingList);
    postcardButton->onClick.Add(this, &StartView::OpenPostcards);
    peb = postcardButton->AddBehaviour<PostcardEnterButton>();
    peb->SetData(postcardButton);

    View()->GetChild("btn_setting")->onClick.Add(this, [] {
        PopupHelper::Ins()->Show<GameSettingPopup>(GameSettingPopupData());
    });
    View()->GetChild("back")->onClick.Add(this, [] {
        DebugManager::Log("主动退出游戏");
        AssetsLobbyCoreApp::GameManager::Instance()->CallAppExitGame();
    });
    ViewImpl::CreateRootImpl<StyleChangeButton>(View()->GetChild("btn_style_change"), "StyleChangeButton")->OnClick = {
        this, &StartView::StyleChangeButtonClick};
}

void StartView::Listen() {
    DataEventListener* bus = DataEventListener::Hander();
    // Only stored here. CheckNeedGuide and the steps after it use both values, so this event has
    // to come before CheckNeedGuideEvent.
    bus->Register<LevelChangeDataEvent>(this, [this](const LevelChangeDataEvent& event) {
        isContinue = event.isContinue;
        postcardId = event.postcardID;
    });
    bus->Register<AttainPostcardUniqueIDEvent>(this, [this](const AttainPostcardUniqueIDEvent& event) {
        sendSuccessPoscardId = event.postcardId;
        // The first postcard stays the one for the guide; later ones find the id already set.
        if (Player().GameData.guidePostcardId == 0) Player().GameData.guidePostcardId = event.postcardId;
    });
    bus->Register<CheckNeedGuideEvent>(this, &StartView::CheckNeedGuide);

    // The bridge outlives the game, but the handler ends with this page.
    AppBridge::Instance()->OnAppCallKilnOpenPostCard = {this, &StartView::OnAppOpenPostcard};
}

void StartView::OnEnable() {
    if (Teardown::IsUnderWay()) return;
    // The true for isInit leaves out the sound and the entry animation, which belong to a change
    // made by the player.
    SwithStyle(Player().LevelData.LevelStyle.Value(), true);
    for (const Ref<UiTransition>& loop : idleLoops) TransitionHelper::LoopPlay(loop, 0, kIdlePause);
    postcardButton->SetVisible(true);
    achiveButton->SetVisible(true);
    styleView = LoadStylePanel();
    styleView->UpdateButtonStatus();
}

void StartView::OnDisable() {
    for (const Ref<UiTransition>& loop : idleLoops) {
        if (loop) loop->Stop();
    }
}

void StartView::SwithStyle(StyleType style, bool isInit) {
    if (!isInit) AudioManager::Ins()->PlaySound(Sounds::kSwitchStyle);
    for (const auto& [type, name] : kBackgrounds) {
        const Ref<UiComponent> background = View()->GetChild<UiComponent>(name);
        background->SetVisible(type == style);
        if (type == style && !isInit) background->GetTransition("styleEnter")->Play();
    }
    // Preloading starts here, so the files may already be there when the start button is pressed.
    if (const LevelInfos* level = Player().LevelData.GetLevelState(style))
        GameMapDownloader::Ins()->PreloadingPostcard(style, level->LevelId, level->MapId);
    SetStartButtonState(true);
}

void StartView::StyleChangeButtonClick() {
    styleView = LoadStylePanel();
    styleView->StyleChange = {this, &StartView::StyleChangeHandler};
    styleView->Show();
}

void StartView::StyleChangeHandler(StyleType type) {
    Reactive<StyleType>& selected = Player().LevelData.LevelStyle;
    if (type == selected.Value()) return styleView->Close();

    // Logged before Set, while selected still holds the old style.
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::SelectStyle, {selected.Value(), type});
    selected.Set(type);
    GameDataHander::Ins()->Upload();
    styleView->Close();
    SwithStyle(type, false);
}

void StartView::SetButtonDiffcultFlag() {
    const LevelConfigle* row = CurrentRow();
    // Without a row isEasy keeps its last value. It then only picks the mask, as both labels and
    // the hard icon are hidden.
    if (row) isEasy = row->DifficultyLabel == 0;
    const Ref<UiComponent> fluxay = btn_start->GetChild<UiComponent>("fluxay");
    const Ref<UiObject> easy = fluxay->GetChild("easy");
    const Ref<UiObject> hard = fluxay->GetChild("hard");
    easy->SetVisible(row && isEasy);
    hard->SetVisible(row && !isEasy);
    fluxay->SetMask(isEasy ? easy : hard);
    btn_start->GetChild("hard_icon")->SetVisible(row && !isEasy);
}

void StartView::SetLevelText() {
    btn_start->SetTitle(GameText(kLevelText, CurrentLevel().LevelId));
}

bool StartView::ShowLevelAvailability() {
    const bool allDone = !CurrentRow();
    btn_start->SetGreyed(allDone);
    unlockText->SetVisible(allDone);
    unLock_icon->SetVisible(allDone);
    // No animation runs for a finished style, so the title is set directly.
    if (allDone) SetLevelText();
    return !allDone;
}

// A style change sets the title at once. Otherwise a New level gets it through the animation, and
// in other states the title stays as it was.
void StartView::SetStartButtonState(bool isChangeStyle) {
    SetButtonDiffcultFlag();
    if (!ShowLevelAvailability()) return;
    if (isChangeStyle)
        SetLevelText();
    else if (CurrentLevel().LeveState == LevelCompleteState::New)
        level_up_tran->Play();
}

void StartView::CheckNeedGuide() {
    // This branch goes on to CheckPostcardGuide at once, without waiting for the guide, and leaves
    // postcardId for a later call.
    if (Player().GameData.Guide == kStyleGuideStep) {
        // Cleared so that the chain does not end in the level popup while the style guide comes
        // up.
        isContinue = false;
        MaskDelayHelper::Ins()->MaskDelay(kBeforeGuide, {this, &StartView::ShowStyleGuide});
    } else if (RevealPostcard()) {
        return;
    }
    CheckPostcardGuide();
}

void StartView::ShowStyleGuide() {
    NewbieGuideData data;
    data.Step = kStyleGuideStep;
    data.Anchor = UiHelperEx::UiRestingPosition(View()->GetChild("btn_style_change"));
    data.OnClickCall = {this, [this] {
                            DebugManager::Log("风格新手点击");
                            Player().GameData.AlterGuide(true);
                            PageHelper::Ins()->GuideClose();
                            StyleChangeButtonClick();
                        }};
    PageHelper::Ins()->GuideShow<NewbieGuide>(std::move(data));
}

bool StartView::RevealPostcard() {
    // Taken out at once, so a second call does not try the same postcard again, even if the checks
    // below return false.
    const std::int64_t won = std::exchange(postcardId, 0);
    if (won <= 0) return false;
    // The current level has already moved on: at level 8, the postcard comes from the map of level
    // 7.
    const MapPtr map = GameMapDownloader::Ins()->GetAppointStyle(CurrentLevel().styleType, CurrentLevel().LevelId - 1);
    if (!map || !map->pcInfo.info) return false;

    CancelContinue();
    OpenPostcardData data;
    data.posObject = postcardButton;
    data.postcardID = won;
    data.postcardData = map->pcInfo;
    data.clickType = PopupFreeViewCloseEnum::CloseTips | PopupFreeViewCloseEnum::PostcardAnim;
    // The chain pauses here and goes on from this callback, so the caller must not continue it as
    // well.
    data.flyArrive = {this, &StartView::CheckPostcardGuide};
    PopupHelper::Ins()->ShowFreeBox<OpenPostcardPage>(std::move(data));
    return true;
}

void StartView::CheckPostcardGuide() {
    const Ref<EventBlackboard> blackboard = EventBlackboard::Ins();
    // The guide comes first; an entry postcard opens its page only if no guide is due.
    if (Player().GameData.IsNeedGuide()) {
        CancelContinue();
        const auto guide = [this] {
            const Vec3 hole = UiHelperEx::UiRestingPosition(postcardButton);
            PostcardManager::Ins()->DoPostcardGuide(PostcardGuideType::Unlock,
                                                    {hole, hole + kPostcardTipOffset, GameText(kPostcardGuideText)});
        };
        MaskDelayHelper::Ins()->MaskDelay(kBeforeGuide, {this, guide});
        blackboard->SetEnterPostcard(0);
    } else if (blackboard->enterGamePostcardId > 0) {
        CancelContinue();
        PostcardManager::Ins()->OpenPostcardHomePage(blackboard->enterGamePostcardId);
    } else {
        CheckInfinitePower();
    }
}

// Shows one box at most: for the first unlimited item held in a positive amount with a usable row.
// Closing it goes to CheckContinue rather than back here, so a second kind is not shown in the
// same pass.
void StartView::CheckInfinitePower() {
    for (const GameData::ItemDataCount& held : Player().GameData.Items) {
        if (held.count <= 0 || !IsInfinitePowerItem(held.itemType)) continue;
        const ItemDataConfig* row = ItemDataHelper::Ins()->GetItemData(held.itemType);
        if (!row || row->PropParameter <= 0) continue;

        InfinitePowerData data;
        data.itemType = held.itemType;
        data.InfiniteTime = row->PropParameter;
        data.clickType = PopupFreeViewCloseEnum::CloseView;
        data.CloseCall = {this, &StartView::CheckContinue};
        PopupHelper::Ins()->ShowFreeBox<InfinitePowerBox>(std::move(data));
        return;
    }
    CheckContinue();
}

void StartView::CheckContinue() {
    // The flag is cleared as it is read, so one level change opens the popup by itself only once,
    // and BtnStartHandler reacts to clicks again.
    if (std::exchange(isContinue, false))
        ContinueLevelStartPopup();
    else
        SetStartButtonState(false);
}

// Clears the flag first, so CheckContinue takes its other branch and just brings the start button
// up to date.
void StartView::CancelContinue() {
    isContinue = false;
    CheckContinue();
}

void StartView::ContinueLevelStartPopup() {
    if (!ShowLevelAvailability()) return;
    // The mask stays until the animation's end callback removes it, so the two calls must remain
    // paired.
    MaskDelayHelper::Ins()->AddGlobalMask();
    level_up_tran->Play({this, [this] {
                             MaskDelayHelper::Ins()->RemoveGlobalMask();
                             LevelPanelPopup();
                         }});
}

// While isContinue is set, the popup is still due to open by itself, so a click is only logged.
void StartView::BtnStartHandler() {
    if (isContinue)
        DebugManager::Log("BtnStartHandler 等待播放继续动画");
    else if (!CurrentRow())
        GameHelper::Ins()->ShowToast(View(), GameText(kAllDoneText));
    else
        LevelPanelPopup();
}

void StartView::LevelPanelPopup() {
    // ShowLevelStartPopup runs at once if the level is loaded, otherwise after the download, and
    // not at all if that fails.
    fetch.Start({this, &StartView::ShowLevelStartPopup});
}

void StartView::ShowLevelStartPopup() {
    const LevelInfos& level = CurrentLevel();
    LevelStartPopupData data;
    data.Title = GameText(kLevelText, level.LevelId);
    data.layer = kLevelStartLayer;
    data.count = LevelConfigHelper::Ins()->GetRequiredPower(level.styleType, level.LevelId);
    data.hideBtnList = {achiveButton, postcardButton};
    PopupHelper::Ins()->Show<LevelStartPopup>(std::move(data));
    isContinue = false;
}

void StartView::OpenPostcards() {
    // Tells listeners that the Unlock guide is over, whether or not it was showing.
    DataEventListener::Hander()->Sender(PostcardGuideCloseEvent{.guidePhase = PostcardGuideType::Unlock});
    PostcardManager::Ins()->OpenPostcardHomePage(peb->receiveNum);
}

void StartView::OnAppOpenPostcard(const std::string& result) {
    // No postcard page opens over the ranking list; OnRankingListClosed lifts this again.
    if (isOpenRanklist) return DebugManager::Log("打开排行榜不响应点击明信片进入事件");
    try {
        // An empty result is read as JSON null, which gives an empty optional, so nothing opens.
        if (const auto extra = JsonHelper::FromJson<std::optional<GameEnterExtra>>(result.empty() ? "null" : result))
            PostcardManager::Ins()->OpenPostcardHomePage(extra->postcardId);
    } catch (const std::exception& error) {
        DebugManager::LogError(fmt::format("APP 点击明信片异常, StackTrace = {}, ex = {}, result = {}",
                                           DebugManager::FailureText(), error.what(), Strings::Excerpt(result)));
    }
}

void StartView::OpenRankingList() {
    // The mask, the camera setting and isOpenRanklist hold until OnRankingListClosed, which undoes
    // all three.
    MaskDelayHelper::Ins()->AddGlobalMask();
    SetLobbyCamera(kLobbyCameraInFront, CameraRenderType::Base);
    isOpenRanklist = true;
    AssetsLobbyCoreApp::CommonRankCanvas::Open({this, &StartView::OnRankingListClosed}, GameText(kScoreUnitText),
                                               MakeLoadingAnimation());
}

void StartView::OnRankingListClosed() {
    isOpenRanklist = false;
    SetLobbyCamera(kLobbyCameraBehind, CameraRenderType::Overlay);
    MaskDelayHelper::Ins()->RemoveGlobalMask();
}

}  // namespace QuillonApp
