#pragma once

#include "games/zambo/game/Records.h"
#include "games/zambo/ui/BtnCommon.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Text.h"

namespace Zambo {

/// The bet button of one pattern. Once the player has an amount on the pattern, it raises.
class YaItem final : public Component {
public:
    /// May come before its own creation.
    void SetPokerType(PokerResultType pokerType);

    /// The own amount, which never goes down until `ResetYa`, and the figure of all players.
    void SetYaKd(std::int64_t kd, std::int64_t num);
    void ResetYa();
    /// A grey button takes no taps.
    void SetGrey(bool isGrey);
    void CheckResumeYaBtnState() { Btn_Ya->ResetScale(); }

    void OnCreate() override { Bind(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void OnClick();
    void ShowOwnAmount(std::int64_t kd);
    float Opacity() const;

    Ref<Text> Text_Title;
    Ref<Image> Image_Bg;
    Ref<BtnCommon> Btn_Ya;
    Ref<Text> Text_Ya;
    Ref<Text> Text_MultiValue;
    Ref<Text> Text_MultiDesc;
    Ref<Text> Text_AddValue;
    Ref<Image> Image_Coin;
    Ref<Text> Text_YaNum;
    Ref<Image> Image_TouzhuUser;

    PokerResultType m_pokerType = PokerResultType::three;
    std::int64_t m_currentKd = 0;
    bool m_isAddState = false;
    bool m_isGrey = false;
    Tween raising;

    KILN_FIELDS(YaItem, Component, Text_Title, Image_Bg, Btn_Ya, Text_Ya, Text_MultiValue, Text_MultiDesc,
                Text_AddValue, Image_Coin, Text_YaNum, Image_TouzhuUser)
};

}  // namespace Zambo
