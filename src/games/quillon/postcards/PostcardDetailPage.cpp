/*
 * Shows one received card, a single card of a series or a carousel of them, and lets the user
 * preview, enlarge, save and send the current one. Show picks the mode and fills detailsData;
 * curCardData is the card that the buttons act on, and follows the carousel when it comes to rest.
 * Sending goes from the host's share sheet to the server, then to an animation whose end closes
 * the page and reveals the reward. Answers can come after the page was closed or opened anew, so
 * openingNumber is captured with them and compared on arrival.
 */
#include "games/quillon/postcards/PostcardDetailPage.h"

#include <cmath>

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/postcards/ImageLoaderHelper.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/postcards/PostcardReplies.h"
#include "games/quillon/postcards/PostcardRewards.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Screen.h"

namespace QuillonApp {
namespace {

constexpr int kSendText = 69;
constexpr int kSendRewardText = 70;
constexpr int kSwipeText = 71;
constexpr int kSendGuideText = 74;
constexpr int kSavedText = 75;
constexpr int kNotSavedText = 76;

// The distance between neighbouring cards in the scroll position, by which CenterIndex finds the
// card in the middle.
constexpr float kCarouselPitch = 660;
constexpr float kEnlargedScale = 1.5742f;
// Added to the hole's position: a hole at (500, 800) puts the tip at (298, 680).
constexpr Vec3 kGuideTipOffset{-202, -120, 0};
constexpr Seconds kGuideDelay = 0.1;
constexpr Seconds kShrinkTime = 0.375;

void SetVisible(std::initializer_list<Ref<UiObject>> objects, bool visible) {
    for (const Ref<UiObject>& object : objects) object->SetVisible(visible);
}

void SendPreview(bool isPreview, bool isPlayAnimate) {
    DataEventListener::Hander()->Sender(
        PreviewPostcardInfoEvent{.isPreview = isPreview, .isPlayAnimate = isPlayAnimate});
}

// Goes over the bus although this page listens too: OnPreviewButtonData switches the button.
void SendPreviewButton(const RequestStruct::HttpDetailsData& card) {
    DataEventListener::Hander()->Sender(PostcardPreviewButtonData{.isShow = card.status == PostcardStatus::kOwned});
}

}  // namespace

void PostcardDetailPage::OnCreate() {
    View()->MakeFullScreen();
    View()->Center();
    // The parts used below get no value in this method other than here, so this must stay ahead of
    // them.
    PageHelper::SetGComponentValue(View(), *this);
    blurMask->SetVisible(false);

    multiCardTips->SetText(GameText(kSwipeText));
    desc->SetText(GameText(kSendRewardText));
    sendButton->GetChild<UiText>("text")->SetText(GameText(kSendText));
    // The normal way out after sending: when the animation reaches this label, the page closes and
    // the reward is revealed.
    postcard_send_anim->SetHook("complete", {this, [this] { SendAnimFinish(true); }});

    closeButton->onClick.Add(this, &PostcardDetailPage::Close);
    previewButton->onClick.Add(this, &PostcardDetailPage::TogglePreview);
    downloadButton->onClick.Add(this, &PostcardDetailPage::SavePostcardScreenShot);
    enlargeButton->onClick.Add(this, &PostcardDetailPage::EnlargePostcard);
    enlargeCloseButton->onClick.Add(this, &PostcardDetailPage::LeaveEnlarged);
    sendButton->onClick.Add(this, &PostcardDetailPage::SendPostcard);

    // The list loops, so its scroll position can lie outside the range of the cards; CenterIndex
    // folds it back.
    PostcardList->SetVirtualAndLoop();
    PostcardList->itemRenderer = {this, &PostcardDetailPage::RenderyListItem};
    PostcardList->ScrollPane()->onScroll.Add(this, &PostcardDetailPage::OnScroll);
    PostcardList->ScrollPane()->onScrollEnd.Add(this, &PostcardDetailPage::OnScrollEnd);
}

void PostcardDetailPage::OnEnable() {
    DataEventListener* bus = DataEventListener::Hander();
    bus->Register<PostcardPreviewButtonData>(this, &PostcardDetailPage::OnPreviewButtonData);
    bus->Register<RefreshPostcardPicture>(this, &PostcardDetailPage::OnRefreshPostcardPicture);
}

void PostcardDetailPage::OnDisable() {
    // Makes the answers that are still under way stale, so that they do not act on a closed page.
    ++openingNumber;
    DataEventListener* bus = DataEventListener::Hander();
    bus->UnRegister<PostcardPreviewButtonData>(this, &PostcardDetailPage::OnPreviewButtonData);
    bus->UnRegister<RefreshPostcardPicture>(this, &PostcardDetailPage::OnRefreshPostcardPicture);
    if (!Teardown::IsUnderWay()) bus->Sender(UpdatePostcardInfoData{});
}

void PostcardDetailPage::Show(PostcardDetailPageData data) {
    ++openingNumber;
    // If it were left running, its hook would call SendAnimFinish and close the page that is being
    // opened.
    postcard_send_anim->Stop();
    DestroyNow(animCard);
    SetVisible({EnlargeGroup, SendPostcardGroup, SendGroup, Tips}, false);
    ShowPreviewIcon();

    // Emptied before detailsData, so that the list has no items left that refer to the old cards.
    PostcardList->SetItemCount(0);
    PostcardList->ScrollPane()->ScrollToStart();
    detailsData.clear();
    for (auto& card : data.detailsData.list)
        detailsData.push_back(std::make_shared<RequestStruct::HttpDetailsData>(std::move(card)));
    receiveData = std::move(data.receiveData);
    // A received card brings its id in receiveData. The member is read, since the argument has
    // just been moved from.
    postcardId = receiveData && !data.isSeries ? receiveData->postcardId : data.postcardId;
    // A series of three cards gives MultiSeries, a series of one SingleSeries, and anything
    // outside a series Receive, whatever the number of cards.
    showType = !data.isSeries    ? ShowPostcardType::Receive
               : CardCount() > 1 ? ShowPostcardType::MultiSeries
                                 : ShowPostcardType::SingleSeries;

    ShowDetailPage(data.enterIdx);
    // Reset after the page is filled, since placing the carousel can itself call OnScroll, and a
    // set isScrolling would block enlarging and saving.
    isScrolling = initScrolling = false;
    if (data.isSeries) MaskDelayHelper::Ins()->MaskDelay(kGuideDelay, {this, &PostcardDetailPage::OpenSendGuideIfDue});
}

void PostcardDetailPage::OpenSendGuideIfDue() {
    // The page may have been closed during the delay, so both conditions are tested when it is
    // over.
    if (!View()->IsShown() || !Player().GameData.IsNeedGuide()) return;
    const Vec3 holePos(hole->LocalToRootAtRest(), 0);
    PostcardManager::Ins()->OpenPostcardSendGuide({holePos, holePos + kGuideTipOffset, GameText(kSendGuideText)});
}

void PostcardDetailPage::ShowDetailPage(int enterIdx) {
    ReceivePostcard->SetVisible(showType == ShowPostcardType::Receive);
    SeriesPostcard->SetVisible(showType == ShowPostcardType::SingleSeries);
    SetVisible({PostcardList, Tips}, showType == ShowPostcardType::MultiSeries);
    CommonButtonGroup->SetVisible(true);
    // Needs at least one card: front() on an empty vector is undefined.
    curCardData = detailsData.front();

    switch (showType) {
        case ShowPostcardType::Receive: return ShowReceive();
        case ShowPostcardType::SingleSeries: return ShowSingleSeries();
        case ShowPostcardType::MultiSeries: return ShowSeries(enterIdx);
    }
}

void PostcardDetailPage::ShowReceive() {
    // An unseen card starts without the buttons; LoadReceivePic brings them when its picture has
    // been dealt with.
    CommonButtonGroup->SetVisible(curCardData->status != PostcardStatus::kUnseen);
    isLoadPicSuccess = false;
    SendPreviewButton(*curCardData);
    ReceivePostcard->GetOrAddBehaviour<PostcardStyleControl>()->SetDetailData(
        ReceivePostcard, curCardData, isPreview, receiveData, {this, &PostcardDetailPage::LoadReceivePic});
}

void PostcardDetailPage::LoadReceivePic(bool isSuccess) {
    // The picture can arrive after the page was opened again for a series, whose buttons and flag
    // it must not change.
    if (showType != ShowPostcardType::Receive) return;
    isLoadPicSuccess = isSuccess;
    // The buttons come even when the picture failed, while isLoadPicSuccess keeps saving blocked.
    // Over an enlarged card they stay hidden, and LeaveEnlarged shows them.
    if (!EnlargeGroup->IsVisible()) CommonButtonGroup->SetVisible(true);
}

void PostcardDetailPage::ShowSingleSeries() {
    UpdatePostcardInfo(0);
    DrawSeriesCard(SeriesPostcard, curCardData);
}

void PostcardDetailPage::ShowSeries(int enterIdx) {
    PostcardList->SetItemCount(CardCount());
    // An index out of range goes to the nearest card: with three cards 5 becomes 2 and -1 becomes
    // 0.
    PostcardList->ScrollToView(std::clamp(enterIdx, 0, CardCount() - 1), false, true);
    PostcardList->RefreshItems();
    // Sets curCardData and the buttons for the first view, without waiting for the user to scroll.
    JudgeCenterIdx();
}

void PostcardDetailPage::DrawSeriesCard(const Ref<UiComponent>& gCom, const Card& card) {
    isLoadPicSuccess = false;
    gCom->GetOrAddBehaviour<PostcardStyleControl>()->SetDetailData(
        gCom, card, isPreview, nullptr, {this, [this, opening = openingNumber](bool isSuccess) {
                                             // A picture from an earlier opening must not mark the
                                             // present card as loaded, since
                                             // SavePostcardScreenShot relies on that flag.
                                             if (opening == openingNumber) LoadSeriesPic(isSuccess);
                                         }});
}

void PostcardDetailPage::LoadSeriesPic(bool isSuccess) {
    isLoadPicSuccess = isSuccess;
}

void PostcardDetailPage::RenderyListItem(int index, const Ref<UiComponent>& item) {
    if (index >= CardCount()) return DebugManager::Log(fmt::format("RenderyListItem{}: {}", CardCount(), index));
    DrawSeriesCard(item, detailsData[index]);
}

void PostcardDetailPage::OnScroll() {
    // The first call after opening sets initScrolling alone; from the second on the carousel
    // counts as scrolling, until OnScrollEnd.
    if (std::exchange(initScrolling, true)) isScrolling = true;
}

void PostcardDetailPage::OnScrollEnd() {
    isScrolling = false;
    if (showType == ShowPostcardType::MultiSeries) JudgeCenterIdx();
}

int PostcardDetailPage::CenterIndex(float scrollPosition, int count) {
    // With five cards a position of 1400 is 2.12 pitches and gives card 2; 3960 is 6 pitches and
    // wraps to 1. A position of -700 rounds to -1, and as the remainder keeps the sign in C++,
    // count is added before the second remainder, which gives 4. The count must not be zero;
    // JudgeCenterIdx is called just for a series of several cards.
    const auto nearest = static_cast<int>(std::nearbyint(scrollPosition / kCarouselPitch));
    return (nearest % count + count) % count;
}

void PostcardDetailPage::JudgeCenterIdx() {
    UpdatePostcardInfo(CenterIndex(PostcardList->ScrollPane()->Position(), CardCount()));
}

void PostcardDetailPage::UpdatePostcardInfo(int index) {
    curCardData = detailsData.at(index);
    SendPreviewButton(*curCardData);
    multiCardNum->SetText(fmt::format("{}/{}", index + 1, CardCount()));
    // Only an owned card can be sent, so swiping to any other takes the send button away.
    SendGroup->SetVisible(curCardData->status == PostcardStatus::kOwned);

    const ItemCounts sendReward = LevelConfigHelper::GetItemsDictionaryByString(curCardData->awards);
    SetVisible({rewardIcon, rewardNum, desc, bg}, !sendReward.empty());
    if (sendReward.empty()) return;
    // Shows the first entry alone, even if the awards hold several. The return above must stay
    // ahead of this, as an empty collection has no first entry.
    const auto& [type, count] = *sendReward.begin();
    rewardNum->SetText(fmt::format("x{}", count));
    rewardIcon->SetUrl(ItemDataHelper::ItemIconUrl(type));
}

void PostcardDetailPage::OnRefreshPostcardPicture(const RefreshPostcardPicture& event) {
    // Redraws the visible cards, which then find the new picture in the cache. Arrivals for the
    // series list do not concern this page.
    if (event.source != RefreshPostcardPicture::kSeriesList) PostcardList->RefreshItems();
}

void PostcardDetailPage::OnPreviewButtonData(const PostcardPreviewButtonData& event) {
    previewControl->Select(event.isShow ? 0 : 1);
}

void PostcardDetailPage::TogglePreview() {
    // The choice outlives an opening: Show does not reset it, but draws the cards and the icon to
    // match.
    isPreview = !isPreview;
    SendPreview(isPreview, true);
    ShowPreviewIcon();
}

void PostcardDetailPage::ShowPreviewIcon() {
    previewButton->GetChild("preview")->SetVisible(!isPreview);
    previewButton->GetChild("notpreview")->SetVisible(isPreview);
}

void PostcardDetailPage::EnlargePostcard() {
    // While the carousel moves, curCardData is still the card from before the swipe.
    if (isScrolling) return;
    // Remembered before the groups are hidden below, as LeaveEnlarged cannot work them out from
    // the mode alone.
    tipsVisible = Tips->IsVisible();
    sendGroupVisible = SendGroup->IsVisible();
    SetVisible({PostcardList, CommonButtonGroup, SendPostcardGroup, SendGroup, Tips}, false);
    EnlargeGroup->SetVisible(true);

    const RequestStruct::HttpDetailsData& card = *curCardData;
    const Ref<UiComponent> variant = PostcardStyleControl::ShowVariant(enlargeComp, card.templateId);
    // Must come before LoadPicture, which measures the image with its scales to choose the size to
    // decode. An image 400 units wide at one pixel per unit is asked for at 630 pixels, from
    // 629.68 rounded up.
    variant->SetScale(Vec2(kEnlargedScale));
    enlargeComp->AddChild(variant);

    const PostcardFace face(variant);
    const bool isPosted = card.status != PostcardStatus::kOwned;
    face.lyric->SetText(card.lyricTxt);
    if (const auto* user = PostUserOf(card); user && isPosted) {
        ImageLoaderHelper::Ins()->LoadPortrait(face.portrait, user->portrait);
        face.ShowPostInfo(card, PostcardHelper::TransformShowOnlyDate(card.postInfo->time));
    } else {
        face.ShowPlaceholders();
    }
    // The area is hidden in one case: a preview of a card that is still owned. A posted card shows
    // its sender in a preview too.
    face.ShowSenderArea(!isPreview || isPosted);
    ImageLoaderHelper::Ins()->LoadPicture(face.LoadSuccess, card.postcardPic);
}

void PostcardDetailPage::LeaveEnlarged() {
    CommonButtonGroup->SetVisible(true);
    // EnlargePostcard does not hide SeriesPostcard, so there is nothing to bring back for a single
    // card.
    PostcardList->SetVisible(showType == ShowPostcardType::MultiSeries);
    ReceivePostcard->SetVisible(showType == ShowPostcardType::Receive);
    Tips->SetVisible(tipsVisible);
    SendGroup->SetVisible(sendGroupVisible);
    EnlargeGroup->SetVisible(false);
}

void PostcardDetailPage::SavePostcardScreenShot() {
    // A picture that has not arrived would leave a gap in the saved image.
    if (isScrolling || !isLoadPicSuccess) return;
    if (const auto received = ReceivePostcard->GetBehaviour<PostcardStyleControl>()) received->SkipUnwrap();

    // The capture is made in preview, switched without animation because the next line renders at
    // once. The field isPreview stays as it is, so the cards can be put back to the user's choice
    // afterwards.
    if (!isPreview) SendPreview(true, false);
    const std::string png = CaptureScreenshot();
    if (!isPreview) SendPreview(false, false);

    AppBridge::Instance()->SaveToPhotoAlbum(png, {this, [this](bool isSuccess, const std::string&) {
                                                      GameHelper::Ins()->ShowToast(
                                                          View(), GameText(isSuccess ? kSavedText : kNotSavedText));
                                                  }});
}

std::string PostcardDetailPage::CaptureScreenshot() {
    // The front card of every mode lies where this one does.
    const Rect bounds = ReceivePostcard->GetChild("card1")->StageBounds();
    const Vec2 screen = Screen::Size();
    // The stage counts y from the top, the area from the bottom. On a screen 1920 high, bounds at
    // y 300 with a height of 1000.5 give a top edge of 1620 and an area that starts at 620.
    const Vec2 topLeft = glm::round(Vec2(bounds.x, screen.y - bounds.y));
    const Rect area{topLeft.x, topLeft.y - std::floor(bounds.height), bounds.width, bounds.height};
    DebugManager::Log("组件在屏幕上的范围:2 " + ToLogText(topLeft));
    DebugManager::Log(fmt::format("组件在屏幕上的范围:3 ({},{},{},{})", area.x, area.y, area.width, area.height));

    const Ref<Camera> camera = UiRoot::Get()->StageCamera();
    // As large as the whole screen, so that the card's bounds hold in it unchanged.
    const Ref<RenderTarget> target = New<RenderTarget>(static_cast<int>(screen.x), static_cast<int>(screen.y));
    camera->SetTargetTexture(target);
    camera->Render();
    // Without this the stage camera would go on drawing into the target, which is destroyed below.
    camera->SetTargetTexture(nullptr);
    const Bitmap picture = target->Read(area);
    DestroyNow(target);
    return EncodePng(picture, false);
}

void PostcardDetailPage::SendPostcard() {
    DataEventListener::Hander()->Sender(PostcardGuideCloseEvent{.guidePhase = PostcardGuideType::Send});

    // The reward is due for the card that was tapped, whatever the page shows when the host answers.
    const PendingPostcardGift gift{.copyId = curCardData->id, .postcardId = postcardId, .awards = curCardData->awards};
    // Noted before the share begins. Settle closes it, either at once on success or with the
    // verdict that LookUpShare gets.
    PostcardRewards::Expect(gift);
    const auto onShared = [this, gift, card = curCardData, opening = openingNumber](bool isSuccess,
                                                                                    const std::string& result) {
        DebugManager::Log(fmt::format("获取送出明信片{}, isSuc = {}, result = {}", card->id, ToLogText(isSuccess),
                                      Strings::Excerpt(result)));
        const ReplyHandler updated{this, [this, card, opening](const HttpReply& reply) {
                                       // Only the display depends on the opening. The gift is
                                       // settled outside this handler, so leaving the page does
                                       // not lose it.
                                       if (opening != openingNumber) return;
                                       // Taken from the captured card, since the carousel may have
                                       // moved on. SendAnimFinish reads it when the animation is
                                       // over.
                                       awardStr = card->awards;
                                       OnUpdateSendPostcard(reply);
                                   }};
        if (!isSuccess) {
            DebugManager::Log(fmt::format("赠送明信片失败{}", card->id));
            // A failure reported by the host is not final: the server is asked whether the card
            // was given after all.
            return LookUpShare(gift, updated);
        }
        QuilloHttpHelper::Ins()->GetPostcardDetails(gift.copyId, gift.postcardId, updated);
        PostcardRewards::Settle(gift, true);
    };
    AppBridge::Instance()->SharePostcard(curCardData->id, {this, onShared});
}

void PostcardDetailPage::LookUpShare(const PendingPostcardGift& gift, const ReplyHandler& updated) {
    QuilloHttpHelper::Ins()->AskForAWhile(
        [gift](ReplyHandler answered) { PostcardRewards::Ask(gift, std::move(answered)); },
        {this, [gift, updated](const HttpReply& reply) {
             // The same reply that proves the gift goes on to OnUpdateSendPostcard, so it must
             // carry the card list as the details reply does. If the card was not given, the page
             // stays as it is.
             const bool isSent = PostcardRewards::IsGiven(gift, reply);
             PostcardRewards::Settle(gift, isSent);
             if (isSent) updated(reply);
         }});
}

void PostcardDetailPage::OnUpdateSendPostcard(const HttpReply& reply) {
    std::optional<std::vector<RequestStruct::HttpDetailsData>> cards;
    ReadOrLog(reply, "更新赠送明信片信息失败, result = {result}",
              "更新赠送明信片信息异常, StackTrack = {stack}\n, ex = {message}, postcardId = " +
                  std::to_string(postcardId) + ", result = {result}",
              [&] {
                  using Response = RequestStruct::HttpPostcardDetailsResponse;
                  // Stays unset when reading fails, which is different from an empty list: failure
                  // closes the page without a reward, while an empty list, or a JSON null, leaves
                  // it open.
                  cards = FromJsonText<std::optional<Response>>(reply.data).value_or(Response()).list;
              });
    if (!cards) return SendAnimFinish(false);
    if (cards->empty()) return;

    // A new object, so the entry in detailsData keeps the state it had before sending.
    curCardData = std::make_shared<RequestStruct::HttpDetailsData>(cards->front());
    SetVisible({SeriesPostcard, EnlargeGroup, PostcardList, SendGroup, CommonButtonGroup, Tips}, false);
    SendPostcardGroup->SetVisible(true);

    DestroyNow(animCard);
    animCard = PostcardStyleControl::CreateCard(*curCardData);
    // Placed directly above fakePostcard and at its position, with the pivot in the middle so that
    // it shrinks towards its centre while the transition plays.
    View()->AddChildAt(animCard, View()->ChildIndex(fakePostcard) + 1);
    animCard->SetPivot(Vec2(0.5f), true);
    animCard->SetPosition(fakePostcard->Position());
    Tween::To(animCard, &UiObject::Scale, &UiObject::SetScale, Vec2(0), kShrinkTime).SetEase(Ease::InQuad);
    postcard_send_anim->Play();
}

void PostcardDetailPage::SendAnimFinish(bool isSuccess) {
    DestroyNow(animCard);
    DebugManager::Log("明信片动画播放完毕");
    // The page goes before the reward is revealed. Awards that parse to nothing reveal nothing,
    // and neither does a failed update.
    GetViewImpl()->RemoveFromParent();
    if (isSuccess && !LevelConfigHelper::GetItemsDictionaryByString(awardStr).empty())
        PostcardRewards::Reveal(awardStr);
}

void PostcardDetailPage::Close() {
    GetViewImpl()->RemoveFromParent();
    AudioManager::Ins()->StopGameMusic();
}

}  // namespace QuillonApp
