#pragma once

#include <cstdint>
#include <string>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/pages/LevelFetch.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/ScreenEvents.h"

namespace QuillonApp {

class PostcardEnterButton;
class StylePanelView;

/// The start page, "start_page"/"start_page". It lives for the whole launch, and goes on listening while a level hides
/// it.
class StartView : public ViewBevhaviour {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BindButtons();
    void Listen();

    void SwithStyle(StyleType style, bool isInit);
    void StyleChangeButtonClick();
    void StyleChangeHandler(StyleType type);

    void SetButtonDiffcultFlag();
    void SetLevelText();
    /// False, with the button locked, when the style has no level left.
    bool ShowLevelAvailability();
    void SetStartButtonState(bool isChangeStyle);

    // What the player meets on coming back, in order. Each step shows what is due, or passes on to the next.
    void CheckNeedGuide();
    void ShowStyleGuide();
    bool RevealPostcard();
    void CheckPostcardGuide();
    void CheckInfinitePower();
    void CheckContinue();
    void CancelContinue();
    void ContinueLevelStartPopup();

    void BtnStartHandler();
    void LevelPanelPopup();
    void ShowLevelStartPopup();

    void OpenPostcards();
    void OnAppOpenPostcard(const std::string& result);
    void OpenRankingList();
    void OnRankingListClosed();

    Ref<UiButton> btn_start, achiveButton, postcardButton;
    Ref<UiImage> unLock_icon;
    Ref<UiText> unlockText;
    UI_PARTS(btn_start, achiveButton, postcardButton, unLock_icon, unlockText)

    Ref<UiTransition> level_up_tran;
    std::vector<Ref<UiTransition>> idleLoops;
    Ref<StylePanelView> styleView;
    Ref<PostcardEnterButton> peb;
    LevelFetch fetch;

    bool isEasy = true;
    bool isContinue = false;      ///< The player asked for the next level at the end of the last.
    std::int64_t postcardId = 0;  ///< Won in the last level, and still to be revealed.
    std::int64_t sendSuccessPoscardId = 0;
    bool isOpenRanklist = false;
};

}  // namespace QuillonApp
