#pragma once

#include "games/quillon/data/SideRecords.h"
#include "games/quillon/postcards/PostcardManager.h"
#include "games/quillon/postcards/PostcardStyleControl.h"
#include "games/quillon/server/HttpReply.h"

namespace QuillonApp {

enum class ShowPostcardType { SingleSeries = 0, MultiSeries = 1, Receive = 2 };

/// One received card, or the player's copies of one postcard, to enlarge, save and send.
class PostcardDetailPage final : public ViewBevhaviour {
public:
    /// `data` holds at least one card.
    void Show(PostcardDetailPageData data);

    /// Which of `count` cards is in front at that position of the carousel.
    static int CenterIndex(float scrollPosition, int count);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    using Card = std::shared_ptr<RequestStruct::HttpDetailsData>;

    int CardCount() const { return static_cast<int>(detailsData.size()); }
    void ShowDetailPage(int enterIdx);
    void ShowReceive();
    void ShowSingleSeries();
    void ShowSeries(int enterIdx);
    void DrawSeriesCard(const Ref<UiComponent>& gCom, const Card& card);
    void LoadReceivePic(bool isSuccess);
    void LoadSeriesPic(bool isSuccess);
    void OpenSendGuideIfDue();

    void RenderyListItem(int index, const Ref<UiComponent>& item);
    void OnScroll();
    void OnScrollEnd();
    void JudgeCenterIdx();
    void UpdatePostcardInfo(int index);
    void OnRefreshPostcardPicture(const RefreshPostcardPicture& event);

    void OnPreviewButtonData(const PostcardPreviewButtonData& event);
    void TogglePreview();
    void ShowPreviewIcon();
    void EnlargePostcard();
    void LeaveEnlarged();
    void SavePostcardScreenShot();
    std::string CaptureScreenshot();

    void SendPostcard();
    /// After a failed share: the answer may have been lost after the card went, which the card itself then tells.
    void LookUpShare(const PendingPostcardGift& gift, const ReplyHandler& updated);
    void OnUpdateSendPostcard(const HttpReply& reply);
    void SendAnimFinish(bool isSuccess);
    void Close();

    std::vector<Card> detailsData;
    Card curCardData;
    std::shared_ptr<RequestStruct::HttpReceivedData> receiveData;
    ShowPostcardType showType = ShowPostcardType::SingleSeries;
    std::int64_t postcardId = 0;
    int openingNumber = 0;  ///< Tells what belongs to this opening of the page from what belongs to an earlier one.
    std::string awardStr;   ///< Of the card that is being sent.
    bool isPreview = false;
    bool isLoadPicSuccess = false;
    bool isScrolling = false;
    bool initScrolling = false;
    bool tipsVisible = false;
    bool sendGroupVisible = false;
    Ref<UiComponent> animCard;

    Ref<UiList> PostcardList;
    Ref<UiText> multiCardNum, multiCardTips, desc, rewardNum;
    Ref<UiLoader> rewardIcon;
    Ref<UiButton> closeButton, previewButton, downloadButton, enlargeButton, sendButton, enlargeCloseButton;
    Ref<UiObject> SendPostcardGroup, Tips, SendGroup, CommonButtonGroup, EnlargeGroup;
    Ref<UiObject> bg, hole, blurMask, fakePostcard;
    Ref<UiComponent> enlargeComp, ReceivePostcard, SeriesPostcard;
    Ref<UiTransition> postcard_send_anim;
    Ref<UiController> previewControl;
    UI_PARTS(PostcardList, multiCardNum, multiCardTips, desc, rewardNum, rewardIcon, closeButton, previewButton,
             downloadButton, enlargeButton, sendButton, enlargeCloseButton, SendPostcardGroup, Tips, SendGroup,
             CommonButtonGroup, EnlargeGroup, bg, hole, blurMask, fakePostcard, enlargeComp, ReceivePostcard,
             SeriesPostcard, postcard_send_anim, previewControl)
};

}  // namespace QuillonApp
