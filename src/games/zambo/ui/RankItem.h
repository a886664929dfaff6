#pragma once

#include "games/zambo/game/Records.h"
#include "games/zambo/ui/Panels.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/Text.h"

namespace Zambo {

/// One winner's row. Its backdrop and the marks of its place are the layout's affair.
class RankItem final : public Component {
public:
    /// The row must be active. A nickname that is no Base64 shows empty.
    void SetData(const UserResult& userResult);

    void OnCreate() override;

private:
    Ref<RawImage> Image_Portrait;
    Ref<Text> TextLabel_Name;
    Ref<Text> Text_Kd;

    KILN_FIELDS(RankItem, Component, Image_Portrait, TextLabel_Name, Text_Kd)
};

}  // namespace Zambo
