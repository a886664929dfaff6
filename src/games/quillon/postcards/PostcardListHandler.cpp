/*
 * Fills two virtual lists, one of series and one of received cards, from the events that carry
 * their data. BeginShowing prepares a list and its entrance, the item count then makes the list
 * draw its rows, and Appear decides for each row whether it fades in. The series handler also
 * claims gifts: ClaimGift posts the claim, LookUpGift finds out what became of a failed one, and
 * ShowGift marks the series and reveals the awards. The received handler appends further pages
 * when scrolling stops at the end.
 */
#include "games/quillon/postcards/PostcardListHandler.h"

#include <limits>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/postcards/PostcardManager.h"
#include "games/quillon/postcards/PostcardReplies.h"
#include "games/quillon/postcards/PostcardRewards.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/MaskDelayHelper.h"

namespace QuillonApp {
namespace {

constexpr int kAppearingCells = 8;
constexpr Seconds kAppearStagger = 0.05;
constexpr Seconds kFirstScrollDelay = 0.6;
constexpr Seconds kSettleTime = 0.1;

constexpr int kClickGuideText = 73;
constexpr Vec2 kGuideHoleOffset{175, 160};
constexpr Vec3 kGuideTipOffset{0, 330, 0};

}  // namespace

void PostcardListHandler::BeginShowing(const Ref<UiList>& gList, bool firstEnter) {
    list = gList;
    onlyRefreshPic = false;
    // A timer left from an earlier showing would switch touch on in the middle of this one.
    timeDisposal.Stop();
    list->SetVirtual();

    const Ref<UiScrollPane> pane = list->ScrollPane();
    pane->SetTouchEnabled(!firstEnter);
    // No index reaches this value, so Appear shows each cell at once. A first showing sets it to 0
    // below, and the counting of fades starts there.
    showAnimCnt = std::numeric_limits<int>::max();
    if (!firstEnter) return;

    list->SetItemCount(0);
    pane->ScrollToStart();
    showAnimCnt = 0;
    // The last of the eight cells starts to fade after 0.4 seconds (8 * 0.05), so touch comes back
    // at 0.6, when all of them have begun.
    timeDisposal = After(kFirstScrollDelay, {pane, [pane] { pane->SetTouchEnabled(true); }});
}

void PostcardListHandler::Appear(int index, const Ref<UiComponent>& item, PostcardCell& cell) {
    // A cell in mid-fade is left alone, as setting its alpha here would make it jump.
    if (cell.IsPlayingAnim()) return;
    // Cells fade strictly in order, each once: index 0 waits 0.05 seconds, index 1 waits 0.10, and
    // index 7 waits 0.40. If index 2 is drawn again once the counter stands at 5, it appears at
    // once, and so does index 8 or above.
    const bool fadesIn = index == showAnimCnt && index < kAppearingCells;
    item->SetAlpha(fadesIn ? 0 : 1);
    if (fadesIn) cell.AppearAnim(++showAnimCnt * kAppearStagger);
}

void PostcardListHandler::RefreshPictures() {
    if (!list) return;
    // The renderers read this flag while RefreshItems runs and pass it on to the cells. It is
    // cleared right after, so that later draws set the full data again.
    onlyRefreshPic = true;
    list->RefreshItems();
    onlyRefreshPic = false;
}

void PostcardSeriesListHandler::OnEnable() {
    using Self = PostcardSeriesListHandler;
    isShowGift = false;
    DataEventListener* bus = DataEventListener::Hander();
    bus->Register<UpdatePostcardSeriesListEvent>(this, &Self::OnUpdateSeriesList);
    bus->Register<CloseSeriesGiftEvent>(this, &Self::OnCloseSeriesGift);
    bus->Register<ShowGiftData>(this, &Self::OnShowGiftData);
    bus->Register<RefreshPostcardPicture>(this, &Self::RefreshPostcardPictureHander);
}

void PostcardSeriesListHandler::OnDisable() {
    using Self = PostcardSeriesListHandler;
    isShowGift = false;
    DataEventListener* bus = DataEventListener::Hander();
    bus->UnRegister<UpdatePostcardSeriesListEvent>(this, &Self::OnUpdateSeriesList);
    bus->UnRegister<CloseSeriesGiftEvent>(this, &Self::OnCloseSeriesGift);
    bus->UnRegister<ShowGiftData>(this, &Self::OnShowGiftData);
    bus->UnRegister<RefreshPostcardPicture>(this, &Self::RefreshPostcardPictureHander);
}

void PostcardSeriesListHandler::OnUpdateSeriesList(const UpdatePostcardSeriesListEvent& event) {
    const bool isGuideDue = Player().GameData.IsNeedGuide() && !isGuideClick;
    // The guide takes the place of the entrance. BeginShowing then gets false and switches touch
    // on, which is why the guide's own scroll and touch lock have to follow it.
    BeginShowing(event.gList, event.firstEnter && !isGuideDue);
    if (isGuideDue) {
        list->ScrollPane()->ScrollToStart();
        list->ScrollPane()->SetTouchEnabled(false);
    }

    list->onTouchMove.Add(this, &PostcardSeriesListHandler::ClickSeriesList);
    list->onClick.Add(this, &PostcardSeriesListHandler::ClickSeriesList);
    dataList = event.dataList;
    list->itemRenderer = {this, &PostcardSeriesListHandler::RenderSeiresItem};
    // Drawing starts here, and RenderSeiresItem indexes dataList, so the data and the renderer
    // must both be in place.
    list->SetItemCount(static_cast<int>(dataList.size()));
    if (dataList.empty()) return;

    if (isGuideDue) {
        isGuideClick = true;
        // firstPos was set when row 0 was drawn by SetItemCount above, with the list at its start.
        // A firstPos of (20, 300) puts the hole at (195, 460) and the tip at (195, 790).
        const Vec3 hole(firstPos + kGuideHoleOffset, 0);
        PostcardManager::Ins()->DoPostcardGuide(PostcardGuideType::Click,
                                                {hole, hole + kGuideTipOffset, GameText(kClickGuideText)});
    }
    MaskDelayHelper::Ins()->MaskDelay(kSettleTime);
}

void PostcardSeriesListHandler::RenderSeiresItem(int index, const Ref<UiComponent>& item) {
    // Taken at rest, so that the guide's hole does not depend on where an animation has the cell
    // at the moment.
    if (index == 0) firstPos = item->LocalToRootAtRest();
    const Ref<CardSeriesBoard> board = item->GetOrAddBehaviour<CardSeriesBoard>();
    board->SetBaseData(item, dataList.at(index), this, onlyRefreshPic);
    Appear(index, item, *board);
}

void PostcardSeriesListHandler::ClaimGift(const SharedSeries& series, Action onShown) {
    // While one claim waits for its answer, a further one is dropped along with its onShown.
    if (std::exchange(isClaiming, true)) return;
    const PendingPostcardGift gift{.seriesId = series->seriesId, .awards = series->awards};
    // Noted before the request goes out, so that the gift is on record whichever way the answer
    // turns out; Settle closes it afterwards.
    PostcardRewards::Expect(gift);
    QuilloHttpHelper::Ins()->PostGetSeriesAward(series->seriesId,
                                                {this, [this, gift, series, onShown](const HttpReply& reply) {
                                                     isClaiming = false;
                                                     // A failed reply does not prove that the claim
                                                     // failed, as the server may have carried it out
                                                     // before the answer was lost.
                                                     if (!reply.success) return LookUpGift(gift, series, onShown);
                                                     ShowGift(series, PostcardRewards::Settle(gift, true), onShown);
                                                 }});
}

void PostcardSeriesListHandler::LookUpGift(const PendingPostcardGift& gift, const SharedSeries& series,
                                           const Action& onShown) {
    QuilloHttpHelper::Ins()->AskForAWhile(
        [gift](ReplyHandler answered) { PostcardRewards::Ask(gift, std::move(answered)); },
        {this, [this, gift, series, onShown](const HttpReply& reply) {
             const bool isClaimed = PostcardRewards::IsGiven(gift, reply);
             // Settled in both cases, so a gift that was not given does not stay expected. Its
             // result then decides whether ShowGift reveals the awards.
             const bool isGranted = PostcardRewards::Settle(gift, isClaimed);
             if (!isClaimed) return QuilloHttpHelper::PopUpNetworkFailTip();
             ShowGift(series, isGranted, onShown);
         }});
}

void PostcardSeriesListHandler::ShowGift(const SharedSeries& series, bool isGranted, const Action& onShown) {
    // The list may have been loaded again in the meantime.
    series->rewardReceive = SeriesGift::kClaimed;
    for (const SharedSeries& listed : dataList) {
        if (listed->seriesId == series->seriesId) listed->rewardReceive = SeriesGift::kClaimed;
    }
    // The series counts as claimed even when nothing is revealed. onShown is handed on only with
    // the reveal, so it must not carry work that the claim itself depends on.
    if (isGranted && list->Parent()->IsShown()) PostcardRewards::Reveal(series->awards, onShown);
}

void PostcardSeriesListHandler::ClickSeriesList() {
    DataEventListener::Hander()->Sender(CloseSeriesGiftEvent{});
}

void PostcardSeriesListHandler::OnCloseSeriesGift(const CloseSeriesGiftEvent& event) {
    if (!list) return;
    DebugManager::Log("evt.isGiftFocusOutClose = " + ToLogText(event.isGiftFocusOutClose));
    isShowGift = event.isGiftFocusOutClose;
}

void PostcardSeriesListHandler::RefreshPostcardPictureHander(const RefreshPostcardPicture& picture) {
    // Both lists and other pages share this event; the source tells whose pictures have arrived.
    if (picture.source != RefreshPostcardPicture::kSeriesList) return;
    DebugManager::Log(fmt::format("RefreshPostcardPictureHander picture.source = {}", picture.source));
    RefreshPictures();
}

void PostcardReceiveListHandler::OnEnable() {
    using Self = PostcardReceiveListHandler;
    DataEventListener* bus = DataEventListener::Hander();
    bus->Register<UpdateReceivePostcardListEvent>(this, &Self::OnUpdatePostCardSeriesListEvent);
    bus->Register<UpdatePostcardInfoData>(this, &Self::OnUpdatePostcardInfoData);
    bus->Register<RefreshPostcardPicture>(this, &Self::OnRefreshPostcardPicture);
}

void PostcardReceiveListHandler::OnDisable() {
    using Self = PostcardReceiveListHandler;
    DataEventListener* bus = DataEventListener::Hander();
    bus->UnRegister<UpdateReceivePostcardListEvent>(this, &Self::OnUpdatePostCardSeriesListEvent);
    bus->UnRegister<UpdatePostcardInfoData>(this, &Self::OnUpdatePostcardInfoData);
    bus->UnRegister<RefreshPostcardPicture>(this, &Self::OnRefreshPostcardPicture);
}

void PostcardReceiveListHandler::OnUpdatePostCardSeriesListEvent(const UpdateReceivePostcardListEvent& event) {
    BeginShowing(event.gList, event.firstEnter);
    list->itemRenderer = {this, &PostcardReceiveListHandler::RenderReceiveItem};
    // On a return to the tab the cards collected so far are kept, and the event's first page is
    // ignored.
    if (!event.firstEnter) return list->SetItemCount(static_cast<int>(receiveData.size()));

    receiveData.clear();
    receivedTotal = event.data.received;
    Append(event.data.list);
    list->ScrollPane()->onScrollEnd.Add(this, &PostcardReceiveListHandler::OnScrollToEnd);
}

void PostcardReceiveListHandler::Append(const std::vector<RequestStruct::HttpReceivedData>& page) {
    // Each card gets an object of its own, so a cell can go on using its card when the vector
    // grows with the next page.
    for (const auto& card : page) receiveData.push_back(std::make_shared<RequestStruct::HttpReceivedData>(card));
    list->SetItemCount(static_cast<int>(receiveData.size()));
}

void PostcardReceiveListHandler::RenderReceiveItem(int index, const Ref<UiComponent>& item) {
    const Ref<CardReceiveButton> cell = item->GetOrAddBehaviour<CardReceiveButton>();
    cell->SetBaseData(item, receiveData.at(index), onlyRefreshPic);
    Appear(index, item, *cell);
}

void PostcardReceiveListHandler::OnScrollToEnd() {
    // With 20 of 45 cards loaded, stopping at the end asks for more; at 45 it no longer does.
    // isPaging keeps a second stop from asking for the same page twice.
    if (isPaging || receiveData.empty() || std::ssize(receiveData) >= receivedTotal || !list->ScrollPane()->IsAtEnd())
        return;
    isPaging = true;
    const std::int64_t lastId = receiveData.back()->id;
    QuilloHttpHelper::Ins()->GetPostcardReceive(
        lastId, {this, [this, lastId](const HttpReply& reply) { OnPostcardReceiveEventHandler(reply, lastId); }});
}

void PostcardReceiveListHandler::OnPostcardReceiveEventHandler(const HttpReply& reply, std::int64_t lastId) {
    // Released before the reply is read, so that after a failed page another scroll to the end can
    // try again.
    isPaging = false;
    const auto page = ReadReply<RequestStruct::HttpPostcardReceivedResponse>(
        reply, "加载后续面我收到的明信片失败！result = {result}",
        "加载后续面我收到的明信片异常！result = {result},ex = {message}\nStack = {stack}");
    // The list may have been refilled while the page was on its way. A page asked for after card
    // 120 is dropped if the list now ends with card 180, since appending it would leave a gap or
    // repeat cards.
    const bool followsTheList = !receiveData.empty() && receiveData.back()->id == lastId;
    if (page && !page->list.empty() && followsTheList) Append(page->list);
}

void PostcardReceiveListHandler::OnUpdatePostcardInfoData() {
    // onlyRefreshPic is false here, so the visible cells take their whole data again, not just the
    // pictures.
    if (list) list->RefreshItems();
}

void PostcardReceiveListHandler::OnRefreshPostcardPicture(const RefreshPostcardPicture& picture) {
    if (picture.source == RefreshPostcardPicture::kReceivedList) RefreshPictures();
}

}  // namespace QuillonApp
