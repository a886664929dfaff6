/*
 * Fills one postcard button from its series record, choosing the locked or the unlocked look and
 * requesting the thumbnail only for an owned card. The pile stays hidden until that request calls
 * back, and a callback that belongs to earlier data is dropped.
 */
#include "games/quillon/postcards/SeriesDetailButton.h"

#include "games/quillon/postcards/ImageLoaderHelper.h"
#include "games/quillon/postcards/PostcardCell.h"

namespace QuillonApp {

void SeriesDetailButton::SetBaseData(const Ref<UiComponent>& gCom, const RequestStruct::HttpSeriesDetailData& data) {
    PageHelper::SetGComponentValue(gCom, *this);
    // Raised before the early return for a locked card, so a picture still under way cannot show
    // its pile there.
    ++drawNumber;
    for (const auto& part : std::initializer_list<Ref<UiObject>>{LoadAnim, Comp1, Comp2, Comp3, stack1, stack2, stack3})
        part->SetVisible(false);
    ShowSendSign(gCom, data.canPost);

    const bool isOwned = data.number >= 1;
    songNameText->SetText(data.name);
    songNameText->SetAlpha(isOwned ? 1 : 0.5f);
    UnlockGroup->SetVisible(isOwned);
    Locked->SetVisible(!isOwned);
    if (!isOwned) return;

    const Ref<UiComponent> gComp = data.number == 1 ? Comp1 : data.number == 2 ? Comp2 : Comp3;
    ImageLoaderHelper::Ins()->LoadPicture(gComp->GetChild<UiImage>("LoadSuccess"), data.thumbnail,
                                          {this,
                                           [this, gComp, copies = data.number, draw = drawNumber](bool) {
                                               if (draw == drawNumber) ShowCopies(gComp, copies);
                                           }},
                                          RequestUse::kListPicture);
}

// Five copies show all three stacks and the number 5, two leave out stack3, and one shows neither
// stacks nor number.
void SeriesDetailButton::ShowCopies(const Ref<UiComponent>& gComp, std::int64_t copies) {
    stack1->SetVisible(copies > 1);
    stack2->SetVisible(copies > 1);
    stack3->SetVisible(copies > 2);
    if (copies > 1) gComp->GetChild<UiText>("Num")->SetText(std::to_string(copies));
    gComp->SetVisible(true);
}

}  // namespace QuillonApp
