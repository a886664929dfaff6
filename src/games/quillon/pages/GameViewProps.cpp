/*
 * Fills the prop bar and carries a prop from click to effect. Rendering a button sends its count
 * and unlock state over the bus, so first drawing and later changes share the same handlers. A
 * click is checked, then either opens the purchase popup or runs the prop with the level paused;
 * the prop's finish callback applies the effect, and its finish or stop callback resumes the
 * level. `lastProp` and `isToolPlaying` keep overlapping props apart, so that just the latest one
 * can resume play.
 */
#include <algorithm>

#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/board/GameManager.h"
#include "games/quillon/board/LevelRules.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/PageShowToolsDataHelper.h"
#include "games/quillon/data/GameDataEx.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/pages/GameView.h"
#include "games/quillon/pages/ProblemView.h"
#include "games/quillon/popups/BuyItemPopup.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp {
namespace {

constexpr int kBar = PageShowToolsDataHelper::kLevelBar;
constexpr std::int64_t kMostShown = 99;

constexpr int kUnlockLabelText = 7;
constexpr int kLockedText = 10;
constexpr int kBusyText = 63;
constexpr int kForbiddenText = 85;

/// The pages of a prop button's controller.
enum class ItemShow { Normal = 0, Tutorial = 1, Locked = 2, Forbidden = 3 };

void SetLook(const UiComponent& button, ItemShow look) {
    button.GetController("ItemShow")->Select(static_cast<int>(look));
}

std::int64_t Owned(ItemTypeEnum type) {
    return GameDataEx::GetItemsCountByType(Player().GameData, type);
}

// A stored unlock counts even below the unlock level; otherwise a prop with unlock level 5 opens
// at level 5.
bool IsUnlocked(const ItemDataConfig& prop) {
    return std::ranges::count(Player().GameData.UnlockItems, prop.PropId) > 0 ||
           CurrentLevel().LevelId >= prop.UnlockLevel;
}

}  // namespace

void GameView::SetItemLis() {
    itemLisGCom->itemRenderer = {this, &GameView::ItemSingleSet};
    itemLisGCom->SetItemCount(PageShowToolsDataHelper::Ins()->PropCount(kBar));
    itemLisGCom->onClickItem.Add(this, &GameView::OnClickItem);
}

void GameView::ItemSingleSet(int index, Ref<UiComponent> button) {
    // List rows count from 0 and bar positions from 1, so row 0 shows position 1.
    const ItemDataConfig& prop = LevelRules::PropRow(PageShowToolsDataHelper::Ins()->GetProp(kBar, index + 1));
    button->GetChild<UiLoader>("load")->SetUrl(ItemDataHelper::ItemIconUrl(prop.PropId));
    button->GetChild<UiText>("unlock_tip")->SetText(GameText(kUnlockLabelText, prop.UnlockLevel));
    // The name carries the type: `OnClickItem` parses it back, so it has to stay the plain enum
    // name.
    button->SetName(EnumName(prop.PropId));
    DataEventListener::Hander()->Sender(ItemOwnerCountData{.count = Owned(prop.PropId), .itemType = prop.PropId});
    DataEventListener::Hander()->Sender(ItemUnlockData{.itemType = prop.PropId, .isUnlock = IsUnlocked(prop)});
}

Ref<UiComponent> GameView::ButtonOf(ItemTypeEnum type) const {
    if (!View()->IsVisible() || !IsBoardProp(type)) return nullptr;
    // The sequence counts from 1 and children from 0: the third prop is child 2.
    return itemLisGCom->GetChildAt<UiComponent>(PageShowToolsDataHelper::Ins()->GetProSequence(kBar, type) - 1);
}

void GameView::ShowButton(ItemTypeEnum type, std::int64_t count, bool isUnlock) {
    const Ref<UiComponent> button = ButtonOf(type);
    // At zero or less the plus sign takes the place of the number and its background.
    button->GetChild("add")->SetVisible(count <= 0);
    button->GetChild("count_bg")->SetVisible(count > 0);
    const Ref<UiText> number = button->GetChild<UiText>("cout");
    number->SetVisible(count > 0);
    number->SetText(GameHelper::ShowItemCount(count, kMostShown));
    // Locked wins over forbidden, so a prop that is both shows as locked.
    SetLook(*button, !isUnlock                    ? ItemShow::Locked
                     : forbidItems.contains(type) ? ItemShow::Forbidden
                                                  : ItemShow::Normal);
}

void GameView::ChangeItemCount(const ItemOwnerCountData& data) {
    if (ButtonOf(data.itemType)) ShowButton(data.itemType, data.count, IsUnlocked(LevelRules::PropRow(data.itemType)));
}

void GameView::SetLockItemBtn(const ItemUnlockData& data) {
    // While the page is hidden this returns early, and the unlock is not recorded below either.
    if (!ButtonOf(data.itemType)) return;
    ShowButton(data.itemType, Owned(data.itemType), data.isUnlock);
    std::vector<ItemTypeEnum>& unlocked = Player().GameData.UnlockItems;
    // Recorded once per type, which keeps the prop unlocked in `IsUnlocked` from then on.
    if (data.isUnlock && std::ranges::count(unlocked, data.itemType) == 0) unlocked.push_back(data.itemType);
}

void GameView::GuideHideItemEventHandler(const GuideHideItemEvent& event) {
    if (const Ref<UiComponent> button = ButtonOf(event.itemType)) SetLook(*button, ItemShow::Tutorial);
}

void GameView::OnClickItem(UiEvent& event) {
    // Checked first, so a click while a prop is at work gets a toast, whereas after the game's end
    // or in a tutorial it is ignored silently.
    if (isToolPlaying) return GameHelper::Ins()->ShowToast(View(), GameText(kBusyText));
    if (GameDataHander::Ins()->IsGameOver || isGuide) return;

    const ItemDataConfig& prop = LevelRules::PropRow(EnumFromName<ItemTypeEnum>(event.item->Name()).value());
    if (const auto refusal = RefusalOf(prop)) return GameHelper::Ins()->ShowToast(View(), *refusal);
    if (Owned(prop.PropId) <= 0) return OfferItem(prop, event.item);
    UsingPro(UiHelperEx::UiLocalToGlobal(event.item), prop.PropId);
    // Set after the call, because using the same prop again can stop its earlier run inside
    // `UsingPro`, and that run's resume clears the flag.
    isToolPlaying = true;
}

std::optional<std::string> GameView::RefusalOf(const ItemDataConfig& prop) const {
    // Relies on the order of the enum: types up to `Gramophone` have to wait while a sentence is
    // being cleared.
    const bool needsSentence = prop.PropId <= ItemTypeEnum::Gramophone;
    if (needsSentence && *LevelLayer::isEliminating) return GameText(kBusyText);
    if (!IsUnlocked(prop)) return GameText(kLockedText, prop.UnlockLevel);
    if (forbidItems.contains(prop.PropId)) return GameText(kForbiddenText, GameText(prop.PropNameLanguageId));
    return std::nullopt;
}

void GameView::OfferItem(const ItemDataConfig& prop, const Ref<UiObject>& button) {
    BuyItemPopupData request;
    // A pointer to the config row, not a copy, so the row has to outlive the popup.
    request.Item = &prop;
    request.ItemBtn = button;
    request.Title = GameText(prop.PropNameLanguageId);
    PopupHelper::Ins()->Show<BuyItemPopup>(std::move(request));
    gameManager->Paused(true);
}

void GameView::UsingPro(Vec3 from, ItemTypeEnum type, Action endAction) {
    // Set before `PrepareProp`, which may stop a running prop; the resume that follows compares
    // its type with this.
    lastProp = type;
    const std::vector<Vec3> positions = PrepareProp(type);
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::UseItemSuccess, {type});

    const Ref<ProUsingHelper> props = ProUsingHelper::Ins();
    const Action resume{this, [this, type] { ResumeAfterProp(type); }};
    // The effect comes first and the caller's end action second, so a tutorial explains a prop
    // whose effect is already there.
    props->ActionOf(type)->finishAct = Both({this, [this, type] { ApplyProp(type); }}, std::move(endAction));
    // The clouds finish while they hide the board; the clock must not run out behind them.
    props->AddFinishAndStopAction(type, type == ItemTypeEnum::ChangeMusic ? nullptr : resume, resume);
    props->Run(type, from, positions);
    // Only now, because a prop that this one has displaced resumed the level as it stopped.
    gameManager->Paused(true);

    // In a tutorial the prop costs nothing, so neither the count nor the data version changes.
    if (isGuide) return;
    GameDataEx::SubItem(Player().GameData, type);
    GameDataHander::Ins()->AddVersion(true);
}

std::vector<Vec3> GameView::PrepareProp(ItemTypeEnum type) {
    const Ref<ProUsingHelper> props = ProUsingHelper::Ins();
    switch (type) {
        // Falls through because the pen works on the same tiles as the magnifier, but has to tell
        // the board to stop first.
        case ItemTypeEnum::MarkPen: gameManager->SetStopDrow(); [[fallthrough]];
        case ItemTypeEnum::Magnifier: return gameManager->GetSentenceWorldPos(sentence);
        case ItemTypeEnum::Broom:
            props->prop_broom.MoveCall = {problemView, &ProblemView::LyricMaskPlay};
            return problemView->FilterBroomLyric(sentence);
        // An earlier gramophone still playing is stopped before the new one runs; the freeze below
        // does likewise. Neither needs positions.
        case ItemTypeEnum::Gramophone: props->Stop<GramophoneAction>(); break;
        case ItemTypeEnum::Frozen: props->Stop<FrozenAction>(); break;
        default: break;
    }
    return {};
}

// Runs from the prop's finish callback, so the board changes when the animation is done, not on
// the click.
void GameView::ApplyProp(ItemTypeEnum type) {
    if (type == ItemTypeEnum::Magnifier) {
        if (const auto first = gameManager->GetFirstWordOfSentence(sentence))
            first->ChangeState(WordState::Tip_Magnifier);
    }
    // After the last sentence its own stretch is playing, and ends the level.
    if (type == ItemTypeEnum::Gramophone && !isGuide && gameManager->CurrentSentence()) GramophoneStartPlay();
    if (type == ItemTypeEnum::Frozen) gameManager->FrozenEvent();
    if (type == ItemTypeEnum::ChangeMusic) ChangeMusicCloseCall();
}

void GameView::ResumeAfterProp(ItemTypeEnum type) {
    // An earlier prop, such as a gramophone that has played out, may stop while this one is still at work.
    if (type != lastProp) return;
    isToolPlaying = false;
    // The busy flag is cleared in any case, but a tutorial or an open popup keeps the level
    // paused.
    if (!gameManager || Teardown::IsUnderWay() || isGuide || EventBlackboard::Ins()->popupType) return;
    gameManager->Paused(false);
}

void GameView::GramophoneStartPlay() {
    DebugManager::Log("------GramophoneStartCall");
    GramophoneAction& gramophone = ProUsingHelper::Ins()->prop_gramo;
    // The gramophone stays for the length of the sentence: from 12 to 17 gives a delay of 5.
    gramophone.DelayHide(sentence.EndTime - sentence.StartTime);
    gameManager->PlayMusic(sentence.StartTime, sentence.EndTime);
    gramophone.PlayAudio();
}

void GameView::ChangeMusicCloseCall() {
    const auto rebuild = [this] {
        // The old map's labels are recycled before the routine builds the new one; their root is
        // kept for reuse.
        DataEventListener::Hander()->Sender(LevelLayer::RecycleTextLabels{.needDestroyRoot = false});
        // The clouds open from the callback of `ChangeMusic`, so they cover the board while the
        // song is exchanged.
        StartRoutine(gameManager->ChangeMusic(true, [] { ProUsingHelper::Ins()->prop_change.OpenCloud(); }));
    };
    // The page outlasts its level, so the download's end belongs to the level.
    GameMapDownloader::Ins()->ReplaceCurrentLevel(CurrentLevel().styleType, {gameManager, Action(this, rebuild)});
}

}  // namespace QuillonApp
