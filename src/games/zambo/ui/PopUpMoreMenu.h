#pragma once

#include "games/zambo/ui/Panels.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Text.h"

namespace Zambo {

/// Today's earnings, and the buttons that open the game's web pages or close it.
class PopUpMoreMenu final : public Component {
public:
    enum class BtnType { GameRule, TodayRank, History, BettingRecord, LuckyLottery, CloseGame };
    BOOST_DESCRIBE_NESTED_ENUM(BtnType, GameRule, TodayRank, History, BettingRecord, LuckyLottery, CloseGame)

    /// The callback runs a moment after the menu has closed. That of a close which overlaps another is dropped.
    void Show(bool isShow, Action onCompleteCallback = {});

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open();
    void Close(Action onCompleteCallback);
    Tween Zoom(float fromScale, float toScale, float toAlpha);
    void OnClick(BtnType type);

    Ref<CanvasGroup> m_canvasGroup;
    Ref<Text> Text_Num;
    Ref<Transform> BtnParent;
    std::vector<Ref<Button>> m_btns;
    Tween opening;
    Tween closing;

    KILN_FIELDS(PopUpMoreMenu, Component, m_canvasGroup, Text_Num, BtnParent)
};

}  // namespace Zambo
