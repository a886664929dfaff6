#include "games/quillon/postcards/CardSeriesBoard.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/postcards/ImageLoaderHelper.h"
#include "games/quillon/postcards/PostcardListHandler.h"
#include "games/quillon/postcards/PostcardManager.h"
#include "games/quillon/postcards/PostcardReplies.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {
namespace {

constexpr int kCompletedText = 88;
constexpr float kFullBarWidth = 321;
constexpr int kMostRewardsWithOwnPage = 4;
constexpr Seconds kSecondUpdateDelay = 0.1;

float ShareCollected(const RequestStruct::HttpSeriesListData& series) {
    if (series.number <= 0) return 0;
    return static_cast<float>(std::clamp<std::int64_t>(series.unlockNumber, 0, series.number)) /
           static_cast<float>(series.number);
}

}  // namespace

void CardSeriesButton::SetBaseData(const Ref<UiComponent>& gCom, SharedSeries data, bool refreshPic) {
    if (!refreshPic || !seriesData) {
        seriesData = std::move(data);
        PageHelper::SetGComponentValue(gCom, *this);
        songNameText->SetText(seriesData->name);
        ShowSendSign(gCom, seriesData->canPost);
        LoadSuccess->GetChild("unlockMask")->SetVisible(seriesData->unlockNumber <= 0);
        LoadingAnim->SetVisible(false);
    }
    ImageLoaderHelper::Ins()->LoadScrollListPicture(LoadSuccess->GetChild<UiImage>("Abbrev"), seriesData->image,
                                                    RefreshPostcardPicture::kSeriesList);
}

void ProgressCompMono::SetBaseData(const Ref<UiComponent>& gCom, SharedSeries data,
                                   const Ref<CardSeriesBoard>& parent) {
    parentMono = parent;
    seriesData = std::move(data);
    PageHelper::SetGComponentValue(gCom, *this);

    innerBar->SetWidth(ShareCollected(*seriesData) * kFullBarWidth);
    ProgressText->SetText(fmt::format("{}/{}", seriesData->unlockNumber, seriesData->number));
    completeText->SetText(GameText(kCompletedText));
    OnUpdatePostcardInfoData();
    giftButton->onClick.Add(this, &ProgressCompMono::OnShowGift);
    giftButton->onFocusOut.Add(this, &ProgressCompMono::OnGiftFocusOut);
}

void ProgressCompMono::OnUpdatePostcardInfoData() {
    UpdateVisible();
    secondUpdate.Stop();
    secondUpdate = After(kSecondUpdateDelay, {this, &ProgressCompMono::UpdateVisible});
}

void ProgressCompMono::UpdateVisible() {
    const std::int64_t gift = seriesData->rewardReceive;
    DebugManager::Log(fmt::format("UpdateVisible() {}", gift));
    completed_anim->JumpToEnd();
    giftFX->SetVisible(gift == SeriesGift::kReady);
    completed->SetVisible(gift == SeriesGift::kClaimed);
    ProgressGroup->SetVisible(gift != SeriesGift::kClaimed);
    ProgressGroup->SetAlpha(1);
    if (gift == SeriesGift::kReady) gift_anim->Play();
}

void ProgressCompMono::OnShowGift(UiEvent& event) {
    event.StopPropagation();
    if (seriesData->rewardReceive != SeriesGift::kReady) return parentMono->ShowGift();

    parentMono->ListHandler()->ClaimGift(seriesData, {this, [this, claimed = seriesData->seriesId] {
                                                          if (seriesData->seriesId == claimed) completed_anim->Play();
                                                      }});
}

void ProgressCompMono::OnGiftFocusOut() {
    parentMono->CloseGift();
    DataEventListener::Hander()->Sender(CloseSeriesGiftEvent{.isGiftFocusOutClose = true});
}

void CardSeriesBoard::SetBaseData(const Ref<UiComponent>& gCom, SharedSeries data,
                                  const Ref<PostcardSeriesListHandler>& parent, bool refreshPic) {
    item = gCom;
    parentMono = parent;
    seriesData = std::move(data);
    PageHelper::SetGComponentValue(item, *this);

    SetRewardList();
    cardSeriesButton->GetOrAddBehaviour<CardSeriesButton>()->SetBaseData(cardSeriesButton, seriesData, refreshPic);
    ProgressComp->GetOrAddBehaviour<ProgressCompMono>()->SetBaseData(ProgressComp, seriesData, this);
    CloseGift();
    cardSeriesButton->onClick.Add(this, &CardSeriesBoard::ClickCardSeriesButton);
}

void CardSeriesBoard::SetRewardList() {
    const ItemCounts rewardDic = LevelConfigHelper::GetItemsDictionaryByString(seriesData->awards);
    const int count = static_cast<int>(rewardDic.size());
    rewardListComp->GetController("rectControl")->Select(count <= kMostRewardsWithOwnPage ? count : 0);

    const Ref<UiList> rewardList = rewardListComp->GetChild<UiList>("rewardList");
    rewardList->RemoveChildrenToPool();
    for (const auto& [type, amount] : rewardDic) {
        const Ref<UiComponent> entry = rewardList->AddItemFromPool();
        entry->GetChild<UiText>("itemCount")->SetText(fmt::format("x{}", amount));
        entry->GetChild<UiLoader>("ItemPic")->SetUrl(ItemDataHelper::ItemIconUrl(type));
    }
}

void CardSeriesBoard::ShowGift() {
    DataEventListener::Hander()->Sender(ShowGiftData{});
    rewardListComp->SetVisible(!rewardListComp->IsVisible());
    award_up_bubble_anim->Play();
}

void CardSeriesBoard::ClickCardSeriesButton(UiEvent& event) {
    event.StopPropagation();
    if (parentMono->IsShowGift()) return DataEventListener::Hander()->Sender(CloseSeriesGiftEvent{});
    if (!Player().GameData.IsNeedGuide())
        return PostcardManager::Ins()->OpenPostcardCollectiveBoard(seriesData->seriesId, seriesData->name);

    const std::int64_t postcardId = Player().GameData.guidePostcardId;
    QuilloHttpHelper::Ins()->GetPostcardDetails(0, postcardId, {this, [postcardId](const HttpReply& reply) {
                                                                    OnPostcardDetailsEventHandler(reply, postcardId);
                                                                }});
}

void CardSeriesBoard::OnPostcardDetailsEventHandler(const HttpReply& reply, std::int64_t guidePostcardId) {
    DataEventListener::Hander()->Sender(PostcardGuideCloseEvent{.guidePhase = PostcardGuideType::Click});
    auto details = ReadReply<RequestStruct::HttpPostcardDetailsResponse>(
        reply, "拉取明信片详情异常, result = {result}",
        "拉取明信片详情异常ex = {message}\n result = {result}\n, stackTrace = {stack}");
    if (!details) return;
    PostcardManager::Ins()->OpenPostcardDetailBoard(
        {.isSeries = true, .postcardId = guidePostcardId, .detailsData = std::move(*details), .receiveData = nullptr});
}

}  // namespace QuillonApp
