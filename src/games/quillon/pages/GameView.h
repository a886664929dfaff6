#pragma once

#include <memory>
#include <set>

#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/data/GameEvents.h"
#include "games/quillon/pages/SongTitle.h"
#include "games/quillon/view/ScreenEvents.h"
#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

class GameManager;
class GameTimeView;
class ProblemView;
struct ItemDataConfig;
struct PassLevelPopupData;

/// The page over a level: song title, clock, question slots, prop bar, pause and continue. It is hidden between
/// levels and used again.
class GameView : public ViewBevhaviour {
public:
    void OnCreate() override;
    void OnDisable() override;
    void OnAppPause(bool paused) override;

    /// Whether a prop's tutorial is running. Props are free meanwhile, and the clock waits.
    bool IsGuide() const { return isGuide; }

    Ref<GameManager> gameManager;

private:
    /// Fades the song's title out while the currency bars lie over it, and back in when they have gone.
    void MakeWayForTheBars(const CurrencyBarsEvent& event);
    void OnMusicDataCall(const GameViewDataEvent& data);
    void UpdateSentence(const GameSentenceEvent& event);
    void ShowSentence(int number, const SentenceData& current);
    void SetQuestionLyric(const std::shared_ptr<LyricGameData>& data);
    void OnPause();
    void ShowLevelEndContinue(const LevelEndData& data);
    void ContinueAfterLevel();
    void ShowPopup(const std::shared_ptr<PassLevelPopupData>& data);

    // The prop bar, in GameViewProps.cpp.
    void SetItemLis();
    void ItemSingleSet(int index, Ref<UiComponent> button);
    /// Empty for a type that is not in the bar, and while the page is hidden.
    Ref<UiComponent> ButtonOf(ItemTypeEnum type) const;
    void ShowButton(ItemTypeEnum type, std::int64_t count, bool isUnlock);
    void ChangeItemCount(const ItemOwnerCountData& data);
    void SetLockItemBtn(const ItemUnlockData& data);
    void GuideHideItemEventHandler(const GuideHideItemEvent& event);
    void OnClickItem(UiEvent& event);
    /// The toast that explains why the prop cannot be used now; none when it can.
    std::optional<std::string> RefusalOf(const ItemDataConfig& prop) const;
    void OfferItem(const ItemDataConfig& prop, const Ref<UiObject>& button);
    void UsingPro(Vec3 from, ItemTypeEnum type, Action endAction = nullptr);
    std::vector<Vec3> PrepareProp(ItemTypeEnum type);
    void ApplyProp(ItemTypeEnum type);
    void ResumeAfterProp(ItemTypeEnum type);
    void GramophoneStartPlay();
    void ChangeMusicCloseCall();

    // The start of a level and its guides, in GameViewGuides.cpp.
    void ShowGuideGameItem();
    Task<> ShowItemGuide();
    void StartClock();
    void PointAtProp(ItemTypeEnum type);
    void DemonstrateProp(ItemTypeEnum type, Vec3 from);
    void ExplainProp(ItemTypeEnum type);
    void EndGuide();
    void ShowNewGuide();
    void ShowLevelGuide();
    void ShowNewbieStep(int step);
    /// The middle of each tile of the current sentence, in UI-root coordinates.
    std::vector<Vec2> SentenceTiles() const;

    Ref<UiObject> pauseButton;
    Ref<UiComponent> musicCom;
    SongTitle title;
    Tween titleFade;
    Ref<UiText> levelCountTx;
    Ref<UiText> sublevelCountTx;
    Ref<UiList> itemLisGCom;
    Ref<UiComponent> end_continue_btn;
    Ref<GameTimeView> gameTimeView;
    Ref<ProblemView> problemView;

    SentenceData sentence;
    int totalSentence = 0;
    std::set<ItemTypeEnum> forbidItems;
    Action ContiuneGame;
    Routine guideDisposal;
    ItemTypeEnum lastProp = ItemTypeEnum::None;
    bool isGuide = false;
    bool isToolPlaying = false;
};

}  // namespace QuillonApp
