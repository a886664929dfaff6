/*
 * Loads one series from the server and lists its cards, with a loading state and a tap-to-retry
 * state. Show stores the id and sends the request; the answer fills seriesData and rebuilds the
 * list from it. A tap on a card fetches its details and hands them to PostcardManager. While the
 * page is enabled, UpdatePostcardInfoData repeats the request silently.
 */
#include "games/quillon/postcards/PostcardSeriesDetailComp.h"

#include "games/quillon/postcards/PostcardManager.h"
#include "games/quillon/postcards/PostcardReplies.h"
#include "games/quillon/postcards/SeriesDetailButton.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "lobby/config/CommonLanguageHelper.h"

namespace QuillonApp {

void PostcardSeriesDetailComp::OnCreate() {
    using namespace AssetsLobbyCoreApp;
    View()->Center();
    View()->MakeFullScreen();
    // Binds the members named in UI_PARTS to the view. It must come first, because the lines
    // below, SetStatus among them, already use those parts.
    PageHelper::SetGComponentValue(View(), *this);
    blurMask->SetVisible(false);
    SetStatus(kLoading);

    NetworkTips->SetText(LobbyText(ELanguageKey::您的网络不太给力哦));
    clickTips->SetText(LobbyText(ELanguageKey::点击屏幕重试));
    clickScreenPic->onClick.Add(this, &PostcardSeriesDetailComp::ReloadPostcardList);
    closeButton->onClick.Add(this, &PostcardSeriesDetailComp::Close);
    cardList->onClickItem.Add(this, &PostcardSeriesDetailComp::OpenPostcardDetailsBoard);
}

void PostcardSeriesDetailComp::OnEnable() {
    DataEventListener::Hander()->Register<UpdatePostcardInfoData>(this,
                                                                  &PostcardSeriesDetailComp::OnUpdatePostcardInfoData);
}

void PostcardSeriesDetailComp::OnDisable() {
    // Ends a loading routine that may still be running, so that it does not outlive the page's
    // time on screen.
    loadingDisposal.Stop();
    DataEventListener::Hander()->UnRegister<UpdatePostcardInfoData>(
        this, &PostcardSeriesDetailComp::OnUpdatePostcardInfoData);
}

void PostcardSeriesDetailComp::Show(std::int64_t id, const std::string& seriesName) {
    seriesNameText->SetText(seriesName);
    // The id must be set before the request, which reads it from the member, as do later retries
    // and refreshes.
    seriesId = id;
    RequestSeries(false);
}

void PostcardSeriesDetailComp::SetStatus(NetStatus status) {
    NetStatusControl->Select(status);
    // A status other than kLoading passes false here, so the same call that starts the loading
    // display also ends it.
    MaskDelayHelper::CommonSquirrelLoading(status == kLoading, LoadingGroup, loadingDisposal);
}

void PostcardSeriesDetailComp::RequestSeries(bool isUpdate) {
    QuilloHttpHelper::Ins()->GetSeriesDetail(
        seriesId, {this, [this, isUpdate](const HttpReply& reply) { OnUpdateSeriesDetail(reply, isUpdate); }});
}

void PostcardSeriesDetailComp::ReloadPostcardList() {
    SetStatus(kLoading);
    RequestSeries(false);
}

void PostcardSeriesDetailComp::OnUpdatePostcardInfoData() {
    RequestSeries(true);
}

void PostcardSeriesDetailComp::OnUpdateSeriesDetail(const HttpReply& reply, bool isUpdate) {
    if (!View()->IsVisible()) return;
    // {result} is left in the text on purpose: ReadOrLog fills it in later. The id adds only
    // digits, so it cannot disturb the format.
    const std::string subject = "seriesId = " + std::to_string(seriesId) + ", result = {result}";
    auto series = ReadReply<RequestStruct::HttpSeriesDetailResponse>(
        reply, "更新系列详情失败" + subject, "更新系列详情异常, StackTrack = {stack}\n ex = {message}," + subject);
    // A failed first load or retry shows the retry page, whereas a failed silent refresh leaves
    // both the status and the old cards in place.
    if (!isUpdate) SetStatus(series ? kListed : kFailed);
    if (!series) return;

    // Replaced together with the list below, so that child index i keeps meaning
    // seriesData.list[i] for taps.
    seriesData = std::move(*series);
    descText->SetText(seriesData.collectDisc);
    cardList->RemoveChildrenToPool();
    for (const auto& entry : seriesData.list) {
        const Ref<UiComponent> item = cardList->AddItemFromPool();
        // Items come from a pool and may already carry the behaviour, hence get or add.
        item->GetOrAddBehaviour<SeriesDetailButton>()->SetBaseData(item, entry);
    }
}

void PostcardSeriesDetailComp::OpenPostcardDetailsBoard(UiEvent& event) {
    const auto& entry = seriesData.list.at(cardList->ChildIndex(event.item));
    // A card the player has no copy of does not open.
    if (entry.number < 1) return;
    // The copy id is 0 because the series knows cards, not single copies. The handler keeps the
    // postcard id by value, since a refresh may replace seriesData before the answer arrives.
    QuilloHttpHelper::Ins()->GetPostcardDetails(
        0, entry.postcardId,
        {this, [id = entry.postcardId](const HttpReply& reply) { OnGetPostcardDetails(reply, id); }});
}

void PostcardSeriesDetailComp::OnGetPostcardDetails(const HttpReply& reply, std::int64_t postcardId) {
    auto details = ReadReply<RequestStruct::HttpPostcardDetailsResponse>(
        reply, "打开明信片详情面板失败, result = {result}",
        "打开明信片详情面板失败,ex = {message} result = {result}\nStack = {stack}");
    if (!details) return;
    // The page itself is not used here, so the method can be static. A reply without cards is
    // turned away by OpenPostcardDetailBoard.
    PostcardManager::Ins()->OpenPostcardDetailBoard(
        {.isSeries = true, .postcardId = postcardId, .detailsData = std::move(*details), .receiveData = nullptr});
}

void PostcardSeriesDetailComp::Close() {
    GetViewImpl()->RemoveFromParent(true);
}

}  // namespace QuillonApp
