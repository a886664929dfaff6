#pragma once

#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

/// One postcard on the page of its series: locked, or a pile of the copies that the player has.
class SeriesDetailButton final : public Component {
public:
    void SetBaseData(const Ref<UiComponent>& gCom, const RequestStruct::HttpSeriesDetailData& data);

private:
    void ShowCopies(const Ref<UiComponent>& gComp, std::int64_t copies);

    int drawNumber = 0;  ///< Tells the picture of the present data from that of earlier data.

    Ref<UiObject> UnlockGroup, Locked, LoadAnim, stack1, stack2, stack3;
    Ref<UiText> songNameText;
    Ref<UiComponent> Comp1, Comp2, Comp3;
    UI_PARTS(UnlockGroup, Locked, LoadAnim, stack1, stack2, stack3, songNameText, Comp1, Comp2, Comp3)
};

}  // namespace QuillonApp
