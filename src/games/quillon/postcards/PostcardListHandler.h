#pragma once

#include <vector>

#include "games/quillon/data/SideRecords.h"
#include "games/quillon/postcards/CardReceiveButton.h"
#include "games/quillon/postcards/CardSeriesBoard.h"
#include "games/quillon/view/ScreenEvents.h"

namespace QuillonApp {

struct UpdatePostcardSeriesListEvent : IEventListenerData {
    bool firstEnter = false;
    Ref<UiList> gList;
    std::vector<SharedSeries> dataList;
};

struct UpdateReceivePostcardListEvent : IEventListenerData {
    bool firstEnter = false;
    Ref<UiList> gList;
    RequestStruct::HttpPostcardReceivedResponse data;
};

struct CloseSeriesGiftEvent : IEventListenerData {
    bool isGiftFocusOutClose = false;
};

/// A series has toggled its gift bubble.
struct ShowGiftData : IEventListenerData {};

/// What the home page's two lists share: their first cells fade in one by one, and arriving pictures redraw them.
class PostcardListHandler : public Component {
protected:
    /// A first showing starts at the top, and cannot be scrolled until its cells have appeared.
    void BeginShowing(const Ref<UiList>& gList, bool firstEnter);
    void Appear(int index, const Ref<UiComponent>& item, PostcardCell& cell);
    void RefreshPictures();

    Ref<UiList> list;
    bool onlyRefreshPic = false;

private:
    int showAnimCnt = 0;  ///< The next index to fade in.
    Routine timeDisposal;
};

class PostcardSeriesListHandler final : public PostcardListHandler {
public:
    /// The next tap on a series only closes a gift bubble.
    bool IsShowGift() const { return isShowGift; }

    /// Claims a completed series' gift, unless a claim is in flight. It is credited whatever is on screen when the
    /// server answers; `onShown` runs once the player has seen it.
    void ClaimGift(const SharedSeries& series, Action onShown);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdateSeriesList(const UpdatePostcardSeriesListEvent& event);
    void RenderSeiresItem(int index, const Ref<UiComponent>& item);
    /// After a claim whose answer was lost: the server's list tells whether the gift is the player's.
    void LookUpGift(const PendingPostcardGift& gift, const SharedSeries& series, const Action& onShown);
    /// The series shows its gift as claimed, and the gift shows when it has just been granted.
    void ShowGift(const SharedSeries& series, bool isGranted, const Action& onShown);
    void ClickSeriesList();
    void OnShowGiftData() { isShowGift = true; }
    void OnCloseSeriesGift(const CloseSeriesGiftEvent& event);
    void RefreshPostcardPictureHander(const RefreshPostcardPicture& picture);

    std::vector<SharedSeries> dataList;
    Vec2 firstPos{0};  ///< Where the click guide points: a tap on any series leads to the guide's card.
    bool isGuideClick = false;
    bool isShowGift = false;
    bool isClaiming = false;
};

class PostcardReceiveListHandler final : public PostcardListHandler {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdatePostCardSeriesListEvent(const UpdateReceivePostcardListEvent& event);
    void Append(const std::vector<RequestStruct::HttpReceivedData>& page);
    void RenderReceiveItem(int index, const Ref<UiComponent>& item);
    void OnScrollToEnd();
    void OnPostcardReceiveEventHandler(const HttpReply& reply, std::int64_t lastId);
    void OnUpdatePostcardInfoData();
    void OnRefreshPostcardPicture(const RefreshPostcardPicture& picture);

    std::vector<CardReceiveButton::Received> receiveData;
    std::int64_t receivedTotal = 0;  ///< On the server.
    bool isPaging = false;
};

}  // namespace QuillonApp
