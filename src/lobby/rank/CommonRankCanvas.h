#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/messaging/Message.h"
#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/config/EnumGameCode.h"
#include "lobby/rank/PortraitCache.h"
#include "lobby/rank/RankData.h"
#include "lobby/rank/RankListPage.h"
#include "lobby/rank/RankRow.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/tween/Tween.h"

namespace AssetsLobbyCoreApp {

class NetworkStatePanel;
class RankToggle;

/// The current game's leaderboards: world and friends, this week and all time, side by side in a strip in the order
/// of their page index. It refreshes them every five minutes. Main thread only.
class CommonRankCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = AssetsLobbyDefines::CanvasTypeDefines::CommonRankCanvas;

    // Messages from its tabs and drag handlers.
    static constexpr const char* OnToggleClick = "OnCommonRankClickToggle";
    static constexpr const char* OnStartDragHorizontalScrollView = "OnStartDragHorizontalRankScrollView";
    static constexpr const char* OnLoopListScroll = "OnCommonRankLoopListScroll";

    /// `closeAct` runs after the close button has closed the page. `showUnit`, unless empty, follows every score.
    /// `loadingImage` shows until the first list has arrived, and is destroyed with the page.
    static void Open(Action closeAct = {}, const std::string& showUnit = {},
                     const Ref<SceneObject>& loadingImage = nullptr);
    static const std::string& ShowUnit();

    void SelectPageToggle(FirstLevelPage first, SecondLevelPage second);

    /// The page that the strip stands at or has just passed, and the one whose tabs are selected.
    int CurrentPageIndex() const;
    int AimPageIndex() const { return _aimPageIndex; }

    /// Asks for each list once the one before it has arrived.
    void RequestAllRankListData() { RequestList(0); }

    Ref<Texture> GetUserPortrait(const std::string& url) { return portraits.Get(url); }
    void CheckGCPortraitCache();

    /// Shows the error picture in place of the lists.
    void OnNetError();

    std::string GetUIType() const override { return kPath; }
    void OnEnable() override { Listen(true); }
    void OnDisable() override { Listen(false); }

private:
    void OnAwake() override;
    void OnStart(const UIParams& parameters) override;
    void OnRelease() override;
    void Listen(bool listen);
    void SetUpTabs();
    void ShowNetworkState(const Ref<SceneObject>& loadingImage);
    void OnClickCloseBtn();

    void RequestList(int page);
    void OnListReply(int page, bool success, const std::string& text);
    void RefrushMyRankData();
    void ShowOwnEntry();
    void RefreshAllListUserPortrait();
    bool IsAnyListUseUrl(const std::string& url) const;

    void SelectPage(int page);
    void ScrollToRankPage(int page);
    void ModifyListPos(int page);
    void RefrushListPos();
    void PlaceList(int page, int slot);
    void ShowAllLists();
    void OnPageToggleClick(const Message& message);
    void OnStartDragHorizontalScrollViewCallBack(const Message& /*message*/) { ShowAllLists(); }
    void DoLoopDragScroll(const Message& message);

    Ref<RectTransform> SingleRankingList;
    Ref<SceneObject> Image_NetError;
    Ref<SceneObject> HorizontalList;
    Ref<RectTransform> HorizontalListContent;
    Ref<SceneObject> TogglePageParent;
    Ref<SceneObject> SonTogglePageParent;
    Ref<Button> Btn_Close;
    Ref<RankItemSelf> OwnRow;

    std::vector<Ref<RankToggle>> _rankToggles;
    std::vector<Ref<RankToggle>> _sonRankToggles;
    std::vector<Ref<RankListPage>> m_rankListArray;
    Ref<NetworkStatePanel> networkPanel;
    Vec2 pageSize{};
    int _aimPageIndex = 0;
    Tween _tweener;

    Action closeAction;
    EnumGameCode m_CurrentGame = EnumGameCode::Quillon;
    std::map<int, RankData> m_MySelfRankCache;  ///< By page index.
    PortraitCache portraits;

    KILN_FIELDS(CommonRankCanvas, TreeNodeMono, SingleRankingList, Image_NetError, HorizontalList,
                HorizontalListContent, TogglePageParent, SonTogglePageParent, Btn_Close, OwnRow)
};

}  // namespace AssetsLobbyCoreApp
