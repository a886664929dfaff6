/*
 * Declares the page that lists one series, from its request and status handling to the taps that
 * open a card. Show has to follow creation, because it writes to parts that OnCreate binds.
 */
#pragma once

#include "games/quillon/server/HttpReply.h"
#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

/// The postcards of one series. Closing destroys the page.
class PostcardSeriesDetailComp final : public ViewBevhaviour {
public:
    void Show(std::int64_t id, const std::string& seriesName);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The pages of "NetStatusControl".
    enum NetStatus { kLoading = 0, kFailed = 1, kListed = 2 };

    // Selects the page of NetStatusControl and starts or ends the loading display with it.
    void SetStatus(NetStatus status);
    /// `isUpdate`: a silent refresh, which leaves the status alone.
    void RequestSeries(bool isUpdate);
    void ReloadPostcardList();
    void OnUpdatePostcardInfoData();
    void OnUpdateSeriesDetail(const HttpReply& reply, bool isUpdate);
    void OpenPostcardDetailsBoard(UiEvent& event);
    static void OnGetPostcardDetails(const HttpReply& reply, std::int64_t postcardId);
    void Close();

    // Set by Show, and read again for each retry and refresh.
    std::int64_t seriesId = 0;
    // The last series that was read successfully. Its list has the same order as the children of
    // cardList, which is how a tap finds its entry.
    RequestStruct::HttpSeriesDetailResponse seriesData;
    // Belongs to the loading display and is stopped in OnDisable.
    Routine loadingDisposal;

    Ref<UiButton> closeButton;
    Ref<UiList> cardList;
    Ref<UiText> descText, seriesNameText, NetworkTips, clickTips;
    Ref<UiObject> blurMask, clickScreenPic, LoadingGroup;
    Ref<UiController> NetStatusControl;
    UI_PARTS(closeButton, cardList, descText, seriesNameText, NetworkTips, clickTips, blurMask, clickScreenPic,
             LoadingGroup, NetStatusControl)
};

}  // namespace QuillonApp
