/*
 * Starts a level, with a prop tutorial in front when a prop unlocks there, and shows the newbie
 * steps. Once the board's opening has finished, a delayed action either starts the clock or points
 * at the prop's button; a click on that demonstrates the prop, an explanation follows, and
 * `EndGuide` resumes the level. `isGuide` spans that whole chain: it makes the prop free and
 * blocks pausing and further prop clicks. Changing the song turns the last steps round, since its
 * explanation comes before the demonstration.
 */
#include <algorithm>

#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/board/GameManager.h"
#include "games/quillon/board/LevelRules.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/PageShowToolsDataHelper.h"
#include "games/quillon/data/GameDataEx.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/guides/ItemGuide.h"
#include "games/quillon/guides/NewbieGuide.h"
#include "games/quillon/guides/PropGuides.h"
#include "games/quillon/pages/GameTimeView.h"
#include "games/quillon/pages/GameView.h"
#include "games/quillon/pages/ProblemView.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/MaskDelayHelper.h"

namespace QuillonApp {
namespace {

constexpr int kNewPropText = 11;
constexpr int kLastNewbieStep = 3;
constexpr Seconds kStartDelay = 0.8;

/// From a tile's middle to the corner of the hole over it.
constexpr Vec2 kTileCorner{-46, -46};
constexpr Vec2 kMagnifiedTileCorner{-43, -46};

/// The first prop of the bar that unlocks at the current level and has not been taught.
std::optional<ItemTypeEnum> PropToTeach() {
    const Ref<PageShowToolsDataHelper> panels = PageShowToolsDataHelper::Ins();
    // Positions in the bar count from 1, so the last one equals the count.
    for (int position = 1; position <= panels->PropCount(PageShowToolsDataHelper::kLevelBar); ++position) {
        const ItemTypeEnum type = panels->GetProp(PageShowToolsDataHelper::kLevelBar, position);
        const bool taught = std::ranges::count(Player().GameData.toolsGuide, type) > 0;
        // The level has to match exactly: a prop with unlock level 5 is offered for teaching at
        // level 5, not at 6.
        if (!taught && LevelRules::PropRow(type).UnlockLevel == CurrentLevel().LevelId) return type;
    }
    return std::nullopt;
}

// `Guide` supplies both the component to load and the page type to show; `tiles` stays empty for
// guides that need no holes over the board.
template <class Guide>
void Explain(Vec3 anchor, Action closeCall, std::vector<Vec2> tiles = {}) {
    PropGuideData request(Guide::kComponent);
    request.Anchor = anchor;
    request.CloseCall = std::move(closeCall);
    request.tiles = std::move(tiles);
    PageHelper::Ins()->GuideShow<Guide>(std::move(request));
}

}  // namespace

void GameView::ShowGuideGameItem() {
    pauseButton->SetVisible(!LevelRules::RowOf(CurrentLevel()).IsGuide());
    itemLisGCom->RefreshItems();
    itemLisGCom->ScrollToView(0);
    StartRoutine(ShowItemGuide());
}

Task<> GameView::ShowItemGuide() {
    co_await WaitUntil([] { return *GameManager::translateFinish; });

    // The default, replaced below when there is a prop to teach; then the clock starts from
    // `EndGuide` instead.
    Action start{this, &GameView::StartClock};
    if (const std::optional<ItemTypeEnum> type = PropToTeach()) {
        // Brings the button into view before `PointAtProp` reads its position.
        itemLisGCom->ScrollToView(itemLisGCom->IndexOfItem(ButtonOf(*type)));
        DataEventListener::Hander()->Sender(GuideHideItemEvent{.itemType = *type});
        // Set before the delay, so that clicks on props are already refused while the start is
        // pending.
        isGuide = true;
        start = {this, [this, type] { PointAtProp(*type); }};
    }
    // A start still pending from an earlier call must not fire as well.
    guideDisposal.Stop();
    // With `Guide` at 4 the start waits 0.8 seconds; at 3 or less the delay is 0.
    guideDisposal =
        MaskDelayHelper::Ins()->MaskDelay(Player().GameData.Guide > kLastNewbieStep ? kStartDelay : 0, start);
}

void GameView::StartClock() {
    // A popup that has paused the level starts it by closing.
    if (EventBlackboard::Ins()->popupType && gameManager->GetGameState() == GameState::Paused) return;
    DataEventListener::Hander()->Sender<StartGameDataEvent>(nullptr);
}

void GameView::PointAtProp(ItemTypeEnum type) {
    GuideItemData request;
    request.Anchor = UiHelperEx::UiRestingPosition(ButtonOf(type));
    request.TipStr = fmt::format("[color=#FF771C]{}[/color]{}", GameText(LevelRules::PropRow(type).PropNameLanguageId),
                                 GameText(kNewPropText, ""));
    request.IconUrl = ItemDataHelper::ItemIconUrl(type);
    request.TipCtrl = type <= ItemTypeEnum::Magnifier ? 0 : 1;
    // The anchor is captured by value, so the prop later starts from the spot the guide pointed
    // at.
    request.OnClickCall = {this, [this, type, from = request.Anchor] { DemonstrateProp(type, from); }};
    PageHelper::Ins()->GuideShow<ItemGuide>(std::move(request));
}

void GameView::DemonstrateProp(ItemTypeEnum type, Vec3 from) {
    // Sending the count redraws the button through `ShowButton`, which takes it out of its
    // tutorial look.
    DataEventListener::Hander()->Sender(
        ItemOwnerCountData{.count = GameDataEx::GetItemsCountByType(Player().GameData, type), .itemType = type});
    AllowTouches(TouchableTiles::None);
    MaskDelayHelper::Ins()->AddGlobalMask();
    // The explanation is passed as the end action, so it opens after the prop has taken effect.
    if (type != ItemTypeEnum::ChangeMusic) return UsingPro(from, type, {this, [this, type] { ExplainProp(type); }});

    // This one is explained first; the new map then ends the tutorial.
    Explain<ItemChangeMusicGuide>(UiHelperEx::UiRestingPosition(musicCom),
                                  {this, [this, from] { UsingPro(from, ItemTypeEnum::ChangeMusic); }});
}

void GameView::ExplainProp(ItemTypeEnum type) {
    const Action end{this, &GameView::EndGuide};
    // Measured now, after the demonstration, from the sentence on show.
    const std::vector<Vec2> tiles = SentenceTiles();
    switch (type) {
        case ItemTypeEnum::MarkPen: return Explain<ItemMarkPenGuide>(Vec3(tiles.front() + kTileCorner, 0), end, tiles);
        case ItemTypeEnum::Magnifier:
            return Explain<ItemMagnifierGuide>(Vec3(tiles.front() + kMagnifiedTileCorner, 0), end);
        case ItemTypeEnum::Broom: return Explain<ItemBroomGuide>(problemView->Position(), end);
        case ItemTypeEnum::Gramophone:
            // `ApplyProp` leaves the music out during a tutorial, so it starts here when the guide
            // closes, after `EndGuide` has run.
            return Explain<ItemGramophoneGuide>(problemView->Position(),
                                                Both(end, {this, &GameView::GramophoneStartPlay}));
        default: return Explain<ItemFrozenGuide>(UiHelperEx::UiRestingPosition(gameTimeView->View()), end);
    }
}

// Can be called at any time: the exchange lets the first call through, and further calls return
// until another tutorial sets the flag.
void GameView::EndGuide() {
    if (!std::exchange(isGuide, false)) return;
    gameManager->Paused(false);
    MaskDelayHelper::Ins()->RemoveGlobalMask();
    DataEventListener::Hander()->Sender<StartGameDataEvent>(nullptr);
}

void GameView::ShowNewGuide() {
    ShowNewbieStep(1);
}

void GameView::ShowLevelGuide() {
    // With 0 steps done this shows step 1, with 1 done step 2, and from 2 on nothing.
    if (const int done = Player().GameData.Guide; done <= 1) ShowNewbieStep(done + 1);
}

void GameView::ShowNewbieStep(int step) {
    // Needs a running level with a current sentence, as the tiles and the anchor come from it.
    if (!gameManager || !gameManager->CurrentSentence()) return;
    NewbieGuideData request;
    request.Step = step;
    request.tiles = SentenceTiles();
    request.Anchor = Vec3(request.tiles.front() + kTileCorner, 0);
    request.problemVecter = UiHelperEx::UiRestingPosition(problemView->View());
    PageHelper::Ins()->GuideShow<NewbieGuide>(std::move(request));
}

std::vector<Vec2> GameView::SentenceTiles() const {
    std::vector<Vec2> tiles;
    for (const Vec3& tile : gameManager->GetSentenceWorldPos(sentence))
        tiles.emplace_back(Helper::WorldToUiLocal(tile));
    return tiles;
}

}  // namespace QuillonApp
