#pragma once

#include "games/quillon/popups/CurrencyShop.h"
#include "games/quillon/server/HttpReply.h"
#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/ScreenEvents.h"

namespace QuillonApp {

struct BuyAcornPopupData : PopupData {
    BuyAcornPopupData();

    /// The popup that the shop interrupts; null for none.
    const ComponentType* BeforeViewType = nullptr;
};

/// One offer of the acorn shop.
class GoodsGoldToAcorn final : public ViewBevhaviour {
public:
    void OnCreate() override;
    void SetData(const RequestStruct::HttpProductListData& offer);

    /// Takes the offer and the place of its icon.
    Delegate<void(RequestStruct::HttpProductListData, Vec3)> OnClickAction;

private:
    RequestStruct::HttpProductListData data;
};

/// Sells the server's offers of acorns for the host app's gold. The game follows the host's gold from the shop's first
/// opening on.
class BuyAcornPopup final : public CurrencyShop {
public:
    static void Open(const ComponentType* before, const char* openType);

    /// True when the player has fewer acorns than `price`; the shop then opens over the popup that asked.
    static bool OpenIfShort(std::int64_t price, const ComponentType& asking);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;

protected:
    bool IsOverLevel() const override;

private:
    using Offer = RequestStruct::HttpProductListData;

    /// The pages of "NetStatusControl".
    enum class ListState { Loading = 0, Failed = 1, Shown = 2 };

    void LoadList();
    void OnList(const HttpReply& reply);
    void ShowOffers(const RequestStruct::HttpProductListResponse& list);
    void SetListState(ListState state);
    void RefreshGold(const RefreshEconomyEvent& event);
    void BuyAcorn(Offer offer, Vec3 position);
    void FlyAcorns(Vec3 from);
    void ToRecharge();

    Ref<UiObject> clickScreenPic, LoadingGroup;
    Ref<UiText> NetworkTips, clickTips;
    Ref<UiController> NetStatusControl;
    Ref<UiButton> btn_gold_buy;
    UI_PARTS(clickScreenPic, LoadingGroup, NetworkTips, clickTips, NetStatusControl, btn_gold_buy)

    Ref<EconomyView> economyView;
    Routine loadingShow;
};

}  // namespace QuillonApp
