/*
 * Runs a page of two tabs, each with its own load status, kept response and list. Show resets both
 * statuses and loads the selected tab; a reply updates the status of its tab and redraws only if
 * that tab is still in front. SwitchSeriesPanel and SwitchReceivePanel turn status and data into
 * one PostcardPanel, and SetCurPanel shows the matching group. The rows then go out as an event,
 * which the list's handler picks up to fill the list.
 */
#include "games/quillon/postcards/PostcardHomePage.h"

#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/postcards/ImageLoaderHelper.h"
#include "games/quillon/postcards/PostcardListHandler.h"
#include "games/quillon/postcards/PostcardReplies.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "lobby/config/CommonLanguageHelper.h"

namespace QuillonApp {
namespace {

using Status = PostcardLoadingStatus;

constexpr int kLockedText = 64;
constexpr int kSeriesTabText = 65;
constexpr int kReceivedTabText = 66;
constexpr int kLoadingText = 67;
constexpr int kNothingReceivedText = 68;

constexpr Color kSelect{0x78 / 255.f, 0x61 / 255.f, 0x4F / 255.f, 1};
constexpr Color kUnselect = Color::White();
constexpr Seconds kSlideTime = 0.125;

void TintTab(const Ref<UiButton>& tab, bool isSelected) {
    for (const char* text : {"Title", "Progress"}) tab->GetChild(text)->SetColor(isSelected ? kSelect : kUnselect);
}

}  // namespace

void PostcardHomePage::OnCreate() {
    using namespace AssetsLobbyCoreApp;
    View()->Center();
    View()->MakeFullScreen();
    // Binds the part fields to the view's children, so each line below that uses a part has to
    // come after it.
    PageHelper::SetGComponentValue(View(), *this);

    NetworkTips->SetText(LobbyText(ELanguageKey::您的网络不太给力哦));
    clickTips->SetText(LobbyText(ELanguageKey::点击屏幕重试));
    postcardSeriesButton->GetChild<UiText>("Title")->SetText(GameText(kSeriesTabText));
    receiveButton->GetChild<UiText>("Title")->SetText(GameText(kReceivedTabText));
    loadingText->SetText(GameText(kLoadingText));
    notReceiveText->SetText(GameText(kNothingReceivedText));
    lockText->SetText(GameText(kLockedText));

    receiveList->AddBehaviour<PostcardReceiveListHandler>();
    seriesList->AddBehaviour<PostcardSeriesListHandler>();
    backButton->onClick.Add(this, &PostcardHomePage::Back);
    receiveButton->onClick.Add(this, [this] { SelectTab(false); });
    postcardSeriesButton->onClick.Add(this, [this] { SelectTab(true); });
    clickScreenPic->onClick.Add(this, &PostcardHomePage::ReloadSeriesList);
}

void PostcardHomePage::OnEnable() {
    giftMask->SetVisible(false);
    DataEventListener::Hander()->Register<UpdatePostcardInfoData>(this, &PostcardHomePage::OnUpdatePostcardInfoData);
}

void PostcardHomePage::OnDisable() {
    // Keeps a routine started for the loading panel from running on after the page has left the
    // screen.
    loadingDisposal.Stop();
    DataEventListener::Hander()->UnRegister<UpdatePostcardInfoData>(this, &PostcardHomePage::OnUpdatePostcardInfoData);
}

void PostcardHomePage::Show(std::int64_t pid) {
    // With both statuses back at None, the tab that is not loaded now is requested afresh when it
    // is first selected.
    seriesStatus = receiveStatus = Status::None;
    firstEnterSeries = firstEnterReceive = true;
    isSelectedSeries = pid <= 0 || Player().GameData.IsNeedGuide();
    // The entry value is set back to 0 even when the guide keeps the series tab in front.
    if (pid > 0) EventBlackboard::Ins()->SetEnterPostcard(0);
    UpdateMenuData(isSelectedSeries, true);
    ReloadSeriesList();
}

void PostcardHomePage::SetCurPanel(PostcardPanel panel) {
    using enum PostcardPanel;
    curStatus = panel;
    MenuButtonGroup->SetVisible(true);
    // Visibility follows from the new panel alone, so no group of the former panel can linger.
    // None leaves just the menu buttons.
    NetworkError->SetVisible(panel == LoadSeriesFail || panel == LoadReceiveFail);
    SeriesGroup->SetVisible(panel == SeriesData);
    ReceiveGroup->SetVisible(panel == ReceiveData);
    LockGroup->SetVisible(panel == NotUnlockSeries);
    NotReceiveGroup->SetVisible(panel == NotReceive);
    // Called on each change of panel, with false too, as that is what ends the loading display.
    MaskDelayHelper::CommonSquirrelLoading(panel == LoadingSeries || panel == LoadingReceive, LoadingGroup,
                                           loadingDisposal);
}

void PostcardHomePage::RequestSeries() {
    // Leaves seriesStatus alone, which lets OnUpdatePostcardInfoData fetch the series again while
    // the present list stays on screen.
    QuilloHttpHelper::Ins()->GetPostcardSeries({this, &PostcardHomePage::OnPostcardSeriesEventHandler});
}

void PostcardHomePage::LoadSelectedTab() {
    (isSelectedSeries ? seriesStatus : receiveStatus) = Status::Loading;
    if (isSelectedSeries) return RequestSeries();
    // The 0 asks for the first page; the list's handler passes the id of its last card to get the
    // following ones.
    QuilloHttpHelper::Ins()->GetPostcardReceive(0, {this, &PostcardHomePage::OnPostcardReceiveEventHandler});
}

void PostcardHomePage::ReloadSeriesList() {
    SetCurPanel(isSelectedSeries ? PostcardPanel::LoadingSeries : PostcardPanel::LoadingReceive);
    LoadSelectedTab();
}

void PostcardHomePage::OnPostcardSeriesEventHandler(const HttpReply& reply) {
    // A reply that finds the page hidden is dropped and leaves the status as it was; the next Show
    // starts over.
    if (!View()->IsVisible()) return;
    auto response = ReadReply<RequestStruct::HttpPostcardSeriesResponse>(
        reply, "加载明信片系列列表失败！result = {result}",
        "加载明信片系列列表异常！result = {result},ex = {message}\nStack = {stack}");
    seriesStatus = response ? Status::LoadingSuccess : Status::LoadingFail;
    if (response) {
        // Has to read the response before the next line moves it away.
        ShowProgress(response->unlock, response->total, response->received);
        seriesResponse = std::make_shared<RequestStruct::HttpPostcardSeriesResponse>(std::move(*response));
    }
    // When the other tab is in front, the status and data just wait until SelectTab draws them.
    if (isSelectedSeries) SwitchSeriesPanel();
}

void PostcardHomePage::OnPostcardReceiveEventHandler(const HttpReply& reply) {
    if (!View()->IsVisible()) return;
    auto response = ReadReply<RequestStruct::HttpPostcardReceivedResponse>(
        reply, "加载我收到的明信片失败！result = {result}",
        "加载我收到的明信片异常！ex = {message}, result = {result}\nStack = {stack}");
    receiveStatus = response ? Status::LoadingSuccess : Status::LoadingFail;
    if (response) {
        ShowProgress(response->unlock, response->total, response->received);
        receiveResponse = std::move(*response);
    }
    if (!isSelectedSeries) SwitchReceivePanel();
}

void PostcardHomePage::ShowProgress(std::int64_t unlock, std::int64_t total, std::int64_t received) {
    postcardSeriesButton->GetChild<UiText>("Progress")->SetText(fmt::format("{}/{}", unlock, total));
    receiveButton->GetChild<UiText>("Progress")->SetText(std::to_string(received));
}

void PostcardHomePage::SelectTab(bool isSeries) {
    // A tap on the tab already in front changes nothing: it neither reloads nor redraws.
    if (std::exchange(isSelectedSeries, isSeries) == isSeries) return;
    if (!isSeries) giftMask->SetVisible(false);
    // Only a tab that was never requested loads here. One that failed shows its failure panel
    // again and waits for a tap on clickScreenPic. After LoadSelectedTab the status is Loading, so
    // the switch below shows the loading panel.
    if ((isSeries ? seriesStatus : receiveStatus) == Status::None) LoadSelectedTab();
    isSeries ? SwitchSeriesPanel() : SwitchReceivePanel();
}

void PostcardHomePage::SwitchSeriesPanel() {
    UpdateMenuData(true, false);
    if (seriesStatus == Status::Loading) return SetCurPanel(PostcardPanel::LoadingSeries);
    if (seriesStatus != Status::LoadingSuccess) return SetCurPanel(PostcardPanel::LoadSeriesFail);
    if (seriesResponse->unlock <= 0) return SetCurPanel(PostcardPanel::NotUnlockSeries);

    // The list's handler listens only while the list is on screen.
    SetCurPanel(PostcardPanel::SeriesData);
    if (seriesResponse->list.empty()) return;
    std::vector<SharedSeries> dataList;
    // Each row points at one series but shares ownership of the whole response, so a row still
    // held by the list stays valid when a reload replaces seriesResponse.
    for (auto& series : seriesResponse->list) dataList.emplace_back(seriesResponse, &series);
    // The flag is used up by the first event after Show, so switching back to this tab does not
    // replay the entrance. An empty list returns above and leaves the flag untouched.
    DataEventListener::Hander()->Sender(UpdatePostcardSeriesListEvent{
        .firstEnter = std::exchange(firstEnterSeries, false), .gList = seriesList, .dataList = std::move(dataList)});
}

void PostcardHomePage::SwitchReceivePanel() {
    UpdateMenuData(false, false);
    if (receiveStatus == Status::Loading) return SetCurPanel(PostcardPanel::LoadingReceive);
    if (receiveStatus != Status::LoadingSuccess) return SetCurPanel(PostcardPanel::LoadReceiveFail);
    if (receiveResponse.received <= 0) return SetCurPanel(PostcardPanel::NotReceive);

    SetCurPanel(PostcardPanel::ReceiveData);
    if (receiveResponse.list.empty()) return;
    // Only the first event makes the handler take over this data. On later ones it keeps the cards
    // it has, including pages loaded by scrolling that receiveResponse does not contain.
    DataEventListener::Hander()->Sender(UpdateReceivePostcardListEvent{
        .firstEnter = std::exchange(firstEnterReceive, false), .gList = receiveList, .data = receiveResponse});
}

void PostcardHomePage::UpdateMenuData(bool isSeries, bool isFirst) {
    TintTab(postcardSeriesButton, isSeries);
    TintTab(receiveButton, !isSeries);

    const Vec2 place = (isSeries ? postcardSeriesButton : receiveButton)->Position();
    // A slide still under way would go on moving the slider after it has been placed for the newly
    // selected tab.
    sliding.Kill();
    if (isFirst) return buttonSliderBg->SetPosition(place);
    sliding = Tween::To(buttonSliderBg, &UiObject::Position, &UiObject::SetPosition, place, kSlideTime);
}

void PostcardHomePage::OnUpdatePostcardInfoData() {
    if (isSelectedSeries) RequestSeries();
}

void PostcardHomePage::Back() {
    GetViewImpl()->RemoveFromParent();
    ImageLoaderHelper::Ins()->ClearNicknamePictures();
    // Cards and gifts may have been dealt with on this page, so the counters are asked for again.
    QuilloHttpHelper::Ins()->GetPostcardDot();
    DataEventListener::Hander()->Sender(MaskBlurEvent{});
}

}  // namespace QuillonApp
