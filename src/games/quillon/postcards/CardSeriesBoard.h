#pragma once

#include "games/quillon/postcards/PostcardCell.h"
#include "games/quillon/server/HttpReply.h"
#include "games/quillon/server/RequestStruct.h"

namespace QuillonApp {

class CardSeriesBoard;
class PostcardSeriesListHandler;

/// Shared with the home page's list, which so learns of a claimed gift.
using SharedSeries = std::shared_ptr<RequestStruct::HttpSeriesListData>;

/// The values of a series' `rewardReceive`.
namespace SeriesGift {
inline constexpr int kReady = 1;
inline constexpr int kClaimed = 2;
}  // namespace SeriesGift

/// The cover of a series.
class CardSeriesButton final : public Component {
public:
    /// With `refreshPic` it keeps its data, and only asks for its picture again.
    void SetBaseData(const Ref<UiComponent>& gCom, SharedSeries data, bool refreshPic);

private:
    SharedSeries seriesData;

    Ref<UiObject> LoadingAnim;
    Ref<UiComponent> LoadSuccess;
    Ref<UiText> songNameText;
    UI_PARTS(LoadingAnim, LoadSuccess, songNameText)
};

/// How much of a series has been collected, and its gift.
class ProgressCompMono final : public Component {
public:
    void SetBaseData(const Ref<UiComponent>& gCom, SharedSeries data, const Ref<CardSeriesBoard>& parent);

private:
    void OnUpdatePostcardInfoData();
    void UpdateVisible();
    void OnShowGift(UiEvent& event);
    void OnGiftFocusOut();

    SharedSeries seriesData;
    Ref<CardSeriesBoard> parentMono;
    Routine secondUpdate;

    Ref<UiObject> innerBar, giftFX, giftButton, completed, ProgressGroup;
    Ref<UiText> ProgressText, completeText;
    Ref<UiTransition> gift_anim, completed_anim;
    UI_PARTS(innerBar, giftFX, giftButton, completed, ProgressGroup, ProgressText, completeText, gift_anim,
             completed_anim)
};

/// One series in its list: cover, progress, and the bubble that shows its gift.
class CardSeriesBoard final : public PostcardCell {
public:
    /// Only the cover honours `refreshPic`.
    void SetBaseData(const Ref<UiComponent>& gCom, SharedSeries data, const Ref<PostcardSeriesListHandler>& parent,
                     bool refreshPic);

    /// Toggles the bubble.
    void ShowGift();
    void CloseGift() { rewardListComp->SetVisible(false); }

    const Ref<PostcardSeriesListHandler>& ListHandler() const { return parentMono; }

private:
    void SetRewardList();
    void ClickCardSeriesButton(UiEvent& event);
    static void OnPostcardDetailsEventHandler(const HttpReply& reply, std::int64_t guidePostcardId);

    SharedSeries seriesData;
    Ref<PostcardSeriesListHandler> parentMono;

    Ref<UiComponent> cardSeriesButton, ProgressComp, rewardListComp;
    Ref<UiTransition> award_up_bubble_anim;
    UI_PARTS(cardSeriesButton, ProgressComp, rewardListComp, award_up_bubble_anim)
};

}  // namespace QuillonApp
