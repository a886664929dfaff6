/*
 * Holds one load status for each tab and one panel state for the whole page. The statuses say how
 * the requests stand, while curStatus says what is on screen; the switch methods derive the latter
 * from the former and the data received. OnCreate must have bound the parts before Show is called,
 * because Show places the slider and tints the tabs at once.
 */
#pragma once

#include "games/quillon/postcards/CardSeriesBoard.h"

namespace QuillonApp {

// NotUnlockSeries and NotReceive follow a load that succeeded but found a count of 0; the failure
// panels are for replies that could not be used.
enum class PostcardPanel {
    None = 0,
    LoadingSeries = 1,
    LoadingReceive = 2,
    LoadSeriesFail = 3,
    LoadReceiveFail = 4,
    SeriesData = 5,
    ReceiveData = 6,
    NotUnlockSeries = 7,
    NotReceive = 8,
};

// None means not requested since the last Show, and is the one value on which SelectTab starts a
// load.
enum class PostcardLoadingStatus { None = 0, Loading = 1, LoadingSuccess = 2, LoadingFail = 3 };

/// The collection, in two tabs: the series, and what friends have sent. A tab loads when it is first selected.
class PostcardHomePage final : public ViewBevhaviour {
public:
    /// Above 0 it opens on the received cards, unless the postcard guide is due.
    void Show(std::int64_t pid);

    PostcardPanel CurPanel() const { return curStatus; }
    void SetCurPanel(PostcardPanel panel);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RequestSeries();
    void LoadSelectedTab();
    void OnPostcardSeriesEventHandler(const HttpReply& reply);
    void OnPostcardReceiveEventHandler(const HttpReply& reply);
    void ShowProgress(std::int64_t unlock, std::int64_t total, std::int64_t received);

    void SelectTab(bool isSeries);
    void SwitchSeriesPanel();
    void SwitchReceivePanel();
    void UpdateMenuData(bool isSeries, bool isFirst);
    void ReloadSeriesList();
    void OnUpdatePostcardInfoData();
    void Back();

    PostcardPanel curStatus = PostcardPanel::None;
    PostcardLoadingStatus seriesStatus = PostcardLoadingStatus::None;
    PostcardLoadingStatus receiveStatus = PostcardLoadingStatus::None;
    bool isSelectedSeries = true;
    bool firstEnterSeries = true;
    bool firstEnterReceive = true;
    // Shared, because the rows handed to the list point into it and may outlive its replacement.
    std::shared_ptr<RequestStruct::HttpPostcardSeriesResponse> seriesResponse;
    RequestStruct::HttpPostcardReceivedResponse receiveResponse;
    Routine loadingDisposal;
    Tween sliding;

    Ref<UiButton> backButton, receiveButton, postcardSeriesButton;
    Ref<UiObject> NotReceiveGroup, LoadingGroup, LockGroup, ReceiveGroup, SeriesGroup, MenuButtonGroup, NetworkError;
    Ref<UiObject> clickScreenPic, giftMask, buttonSliderBg;
    Ref<UiList> receiveList, seriesList;
    Ref<UiText> notReceiveText, lockText, loadingText, NetworkTips, clickTips;
    UI_PARTS(backButton, receiveButton, postcardSeriesButton, NotReceiveGroup, LoadingGroup, LockGroup, ReceiveGroup,
             SeriesGroup, MenuButtonGroup, NetworkError, clickScreenPic, giftMask, buttonSliderBg, receiveList,
             seriesList, notReceiveText, lockText, loadingText, NetworkTips, clickTips)
};

}  // namespace QuillonApp
