/*
 * Shows a game's rankings as pages side by side on one horizontal strip and requests them from the
 * server one after another. The page in view is read from the strip's position, while
 * `_aimPageIndex` holds the page being turned to. Tab clicks and drags both end in
 * `SelectPageToggle`, which marks the tabs and starts the turn; the player's own row follows when
 * the turn ends. Own entries are cached by page, and together with the lists and the own row they
 * decide which portraits are still in use.
 */
#include "lobby/rank/CommonRankCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/JsonExtension.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/server/KavriServerAPI.h"
#include "lobby/canvases/NetworkStatePanel.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/launch/LobbyAppManager.h"
#include "lobby/rank/RankToggle.h"
#include "platform/base/Random.h"

namespace AssetsLobbyCoreApp {
namespace {

// A page's index is its period plus its range times the number of periods.
constexpr std::array kRankRanges{"world", "friend"};
constexpr std::array kRankPeriodTypes{"week", "total"};
constexpr int kPeriodCount = kRankPeriodTypes.size();
// Four pages: 0 is world/week, 1 world/total, 2 friend/week and 3 friend/total. The order of both
// arrays must match the values of `FirstLevelPage` and `SecondLevelPage`, which are cast to and
// from these indices.
constexpr int kPageCount = kRankRanges.size() * kPeriodCount;

constexpr int kSortingOrder = 100;
constexpr Seconds kRefreshPeriod = 300;
constexpr Seconds kTurnTime = 0.2;
constexpr Seconds kMinute = 60;
constexpr const char* kSweepTimer = "CheckGCPortraitCache";

constexpr Vec2 kPanelPosition{0, -201.447F};
constexpr Vec2 kPanelSize{749, 1448.846F};
constexpr int kPanelCorner = 32;

/// Empty for the default.
PerModule<std::string> chosenUnit;

}  // namespace

void CommonRankCanvas::Open(Action closeAct, const std::string& showUnit, const Ref<SceneObject>& loadingImage) {
    // An empty unit leaves an earlier choice standing; `OnRelease` clears it, so a choice lasts
    // until the canvas is released.
    if (!showUnit.empty()) *chosenUnit = showUnit;
    // `OnStart` reads these parameters back by position: the action at 0, the loading image at 1.
    LobbyPages::Open(kPath, {std::move(closeAct), loadingImage});
}

const std::string& CommonRankCanvas::ShowUnit() {
    static const std::string ShowUnitDefault = "分";
    return chosenUnit->empty() ? ShowUnitDefault : *chosenUnit;
}

void CommonRankCanvas::OnAwake() {
    BaseUI::OnAwake();
    LobbyPages::FillInMainFont(Host());
    Btn_Close->onClick.Add({this, &CommonRankCanvas::OnClickCloseBtn});
    portraits.onArrived = {this, &CommonRankCanvas::RefreshAllListUserPortrait};
    // The rows of the lists draw theirs as large as the player's own.
    portraits.SetDrawnSize(OwnRow->PortraitSize());
    SetUpTabs();

    pageSize = SingleRankingList->Size();
    // The order found here becomes the page index, so the layout must hold the lists in page
    // order.
    m_rankListArray = HorizontalListContent->Host().GetComponentsInChildren<RankListPage>(true);
    for (const Ref<RankListPage>& list : m_rankListArray) {
        list->Init(this);
        // `true` goes to the list in view, whatever the method's name suggests; `ShowAllLists`
        // passes it to every list.
        list->SetDisable(list == m_rankListArray.front());
    }
    HorizontalListContent->SetWidth(pageSize.x * kPageCount);
    RefrushListPos();
    SelectPage(0);
}

// Only the second tab of each row is given its page; the first keeps the value that `RankToggle`
// starts with.
void CommonRankCanvas::SetUpTabs() {
    _rankToggles = TogglePageParent->GetComponentsInChildren<RankToggle>();
    _rankToggles.at(0)->SetToggleName(LobbyText(ELanguageKey::世界榜));
    _rankToggles.at(1)->SetToggleName(LobbyText(ELanguageKey::好友榜));
    _rankToggles.at(1)->FirstLevelPage = FirstLevelPage::好友榜;

    _sonRankToggles = SonTogglePageParent->GetComponentsInChildren<RankToggle>();
    _sonRankToggles.at(0)->SetToggleName(LobbyText(ELanguageKey::周榜));
    _sonRankToggles.at(1)->SetToggleName(LobbyText(ELanguageKey::总榜));
    _sonRankToggles.at(1)->SecondLevelPage = SecondLevelPage::总榜;
}

void CommonRankCanvas::Listen(bool listen) {
    const auto messages = ITreeNodeExtend::FindNode<MessageCenter>();
    if (!messages) return;
    // One table serves both adding and removing, so a listener entered here is also taken off
    // again.
    const std::array<std::pair<const char*, MessageEvent>, 3> listeners{
        {{OnToggleClick, {this, &CommonRankCanvas::OnPageToggleClick}},
         {OnStartDragHorizontalScrollView, {this, &CommonRankCanvas::OnStartDragHorizontalScrollViewCallBack}},
         {OnLoopListScroll, {this, &CommonRankCanvas::DoLoopDragScroll}}}};
    for (const auto& [name, listener] : listeners) {
        listen ? messages->AddListener(name, listener, true) : messages->RemoveListener(name, listener);
    }
}

void CommonRankCanvas::OnStart(const UIParams& parameters) {
    BaseUI::OnStart(parameters);
    closeAction = UIParam<Action>(parameters, 0);
    m_CurrentGame = LobbyAppManager::Instance()->RuntimeGameCode();
    // The panel has to exist before the first request, because each reply reports its result to
    // it.
    ShowNetworkState(UIParam<Ref<SceneObject>>(parameters, 1));
    RequestAllRankListData();
    TimerManager::Register(this, kRefreshPeriod, {this, &CommonRankCanvas::RequestAllRankListData});
    // Registered under a name because `this` already stands for the refresh timer. `OnRelease` has
    // to remove both, as both call back into this canvas.
    TimerManager::Register(kSweepTimer, Random::Range(6, 8) * kMinute, {this, &CommonRankCanvas::CheckGCPortraitCache});
    MainCanvas->SetSortingOrder(kSortingOrder);
}

void CommonRankCanvas::ShowNetworkState(const Ref<SceneObject>& loadingImage) {
    networkPanel = ITreeNodeExtend::Create<NetworkStatePanel>(this);
    networkPanel->SetPanel(kPanelPosition, kPanelSize, Color::White(), Color::Black(), kPanelCorner, loadingImage,
                           {this, &CommonRankCanvas::RequestAllRankListData});
}

void CommonRankCanvas::OnNetError() {
    HorizontalList->SetActive(false);
    Image_NetError->SetActive(true);
}

void CommonRankCanvas::OnClickCloseBtn() {
    LobbyPages::Close(kPath);
    closeAction();
}

void CommonRankCanvas::OnRelease() {
    TimerManager::UnRegister(this);
    TimerManager::UnRegister(kSweepTimer);
    portraits.Clear();
    chosenUnit->clear();
    BaseUI::OnRelease();
}

void CommonRankCanvas::RequestList(int page) {
    if (m_CurrentGame == EnumGameCode::None)
        return DebugManager::Log("当前游戏为空,无法拉取游戏排行榜数据...", "通用排行榜");
    // Page 3 asks for range 3 / 2 = 1, `friend`, and period 3 % 2 = 1, `total`.
    KavriServerAPI::GetGameRank(
        {this,
         [this, page](bool success, const std::string& text, const auto&...) { OnListReply(page, success, text); }},
        EnumName(m_CurrentGame), "complete", kRankRanges[page / kPeriodCount], kRankPeriodTypes[page % kPeriodCount]);
}

void CommonRankCanvas::OnListReply(int page, bool success, const std::string& text) {
    // A reply can arrive while the canvas is being torn down, when its parts must no longer be
    // touched.
    if (Host().IsDestroying()) return;
    std::optional<RankListData> list;
    // A reply that arrives but cannot be parsed counts as a failure, just like one that did not
    // succeed.
    const bool isRead = success && DebugManager::Guarded("RequestServerRankData() error:", [&] {
                            list = MethodExtension::ToObject<std::optional<RankListData>>(text);
                        });
    networkPanel->SetResult(isRead);
    if (!isRead) return;

    // A list with an own entry replaces the cached one, and a list without one drops it. Text that
    // parses to no list at all leaves the cache as it was.
    if (list && list->me) {
        m_MySelfRankCache[page] = *list->me;
    } else if (list) {
        m_MySelfRankCache.erase(page);
    }
    if (page == CurrentPageIndex()) RefrushMyRankData();
    m_rankListArray[page]->SetData(list);
    // Each page is requested only after the one before it was read. A failure therefore ends the
    // round, until the timer or the network panel starts again from page 0.
    if (page + 1 < kPageCount) RequestList(page + 1);
}

void CommonRankCanvas::ShowOwnEntry() {
    const auto own = m_MySelfRankCache.find(CurrentPageIndex());
    if (own != m_MySelfRankCache.end()) OwnRow->SetData(own->second, *this);
}

void CommonRankCanvas::RefrushMyRankData() {
    ShowOwnEntry();
    for (int page = 0; page < kPageCount; ++page) m_rankListArray[page]->SetDisable(page == CurrentPageIndex());
}

void CommonRankCanvas::RefreshAllListUserPortrait() {
    ShowOwnEntry();
    for (const Ref<RankListPage>& list : m_rankListArray) list->RefreshAllData();
}

// The own row is asked separately because it can still display an entry that the cache has since
// dropped or replaced.
bool CommonRankCanvas::IsAnyListUseUrl(const std::string& url) const {
    return std::ranges::any_of(m_rankListArray, [&](const auto& list) { return list->IsPortraitUseUrl(url); }) ||
           std::ranges::any_of(m_MySelfRankCache, [&](const auto& own) { return own.second.PortraitUrl() == url; }) ||
           (OwnRow->Data() && OwnRow->Data()->PortraitUrl() == url);
}

void CommonRankCanvas::CheckGCPortraitCache() {
    portraits.ReleaseUnused([this](const std::string& url) { return IsAnyListUseUrl(url); });
}

int CommonRankCanvas::CurrentPageIndex() const {
    // The strip moves left, so its x is zero or negative. With pages 700 wide, -1400 gives page 2;
    // the cast drops fractions, so -1050 counts as page 1.
    return static_cast<int>(std::abs(HorizontalListContent->AnchoredPosition().x / pageSize.x));
}

void CommonRankCanvas::SelectPage(int page) {
    SelectPageToggle(static_cast<FirstLevelPage>(page / kPeriodCount),
                     static_cast<SecondLevelPage>(page % kPeriodCount));
}

void CommonRankCanvas::SelectPageToggle(FirstLevelPage first, SecondLevelPage second) {
    for (const Ref<RankToggle>& tab : _rankToggles) tab->SetIsSelect(tab->FirstLevelPage == first);
    for (const Ref<RankToggle>& tab : _sonRankToggles) {
        tab->SetIsSelect(tab->SecondLevelPage == second);
        // Period tabs take over the chosen range, so that each of them names a whole page and not
        // just a period.
        tab->FirstLevelPage = first;
    }
    _aimPageIndex = static_cast<int>(second) + kPeriodCount * static_cast<int>(first);
    ScrollToRankPage(_aimPageIndex);
}

void CommonRankCanvas::ScrollToRankPage(int page) {
    // A turn that is cut short does not reach its `OnComplete`, so the lists it moved or hid are
    // put back here.
    if (_tweener.IsActive()) {
        _tweener.Kill();
        RefrushListPos();
    }
    const Ref<RectTransform> strip = HorizontalListContent;
    const float from = strip->AnchoredPosition().x;
    const float aim = static_cast<float>(-page) * pageSize.x;
    // An exact comparison works because a finished turn sets the strip to `aim` itself.
    if (from == aim) return;

    // A page that is further away is brought next to the present one for the length of the turn.
    if (std::abs(aim - from) > pageSize.x) ModifyListPos(page);
    // Converts the list's centre into a strip offset. From page 0 to page 3 the list waits in slot
    // 1, its centre at 1.5 widths, so the strip travels to minus one width instead of minus three.
    const float to = pageSize.x / 2 - m_rankListArray[page]->GetRectTransform()->AnchoredPosition().x;
    _tweener = Tween::Progress(strip, kTurnTime,
                               [=](float share) { strip->SetAnchoredPosition({std::lerp(from, to, share), 0}); })
                   .SetEase(Ease::Linear)
                   .OnComplete({this, [this, aim] {
                                    // The strip jumps to the page's true offset as the lists
                                    // return to their own slots, so the picture stays the same.
                                    // `RefrushMyRankData` comes last because it reads the current
                                    // page from that offset.
                                    HorizontalListContent->SetAnchoredPosition({aim, 0});
                                    RefrushListPos();
                                    RefrushMyRankData();
                                }});
}

// From page 0 to 3 this hides pages 1 and 2 and places 3 in slot 1; from 3 to 0 it places 0 in
// slot 2.
void CommonRankCanvas::ModifyListPos(int page) {
    const int current = CurrentPageIndex();
    if (page == current) return;
    for (int between = std::min(page, current) + 1; between < std::max(page, current); ++between) {
        m_rankListArray[between]->Host().SetActive(false);
    }
    PlaceList(page, page < current ? current - 1 : current + 1);
}

void CommonRankCanvas::RefrushListPos() {
    for (int page = 0; page < kPageCount; ++page) {
        PlaceList(page, page);
        m_rankListArray[page]->Host().SetActive(true);
    }
}

// Slots count from the left and y points down: slot 2 with pages of 700 by 1000 gives (1750,
// -500).
void CommonRankCanvas::PlaceList(int page, int slot) {
    m_rankListArray.at(page)->GetRectTransform()->SetAnchoredPosition(Vec2(static_cast<float>(slot) + 0.5F, -0.5F) *
                                                                      pageSize);
}

void CommonRankCanvas::ShowAllLists() {
    for (const Ref<RankListPage>& list : m_rankListArray) list->SetDisable(true);
}

void CommonRankCanvas::OnPageToggleClick(const Message& message) {
    ShowAllLists();
    SelectPageToggle(message.GetParamSafeAt<FirstLevelPage>(0).value(),
                     message.GetParamSafeAt<SecondLevelPage>(1).value());
}

void CommonRankCanvas::DoLoopDragScroll(const Message& message) {
    // A missing value counts as no step, and a larger one as a single page. Steps start from the
    // page aimed at, so a second scroll during a turn goes one page further; the ends do not wrap.
    const int step = std::clamp(message.GetParamSafeAt<int>(0).value_or(0), -1, 1);
    SelectPage(std::clamp(_aimPageIndex + step, 0, kPageCount - 1));
}

}  // namespace AssetsLobbyCoreApp
