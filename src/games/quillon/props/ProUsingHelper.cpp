/*
 * Finds the action that belongs to an item type and runs it, adds callbacks to it or stops it.
 * `ActionOf` makes the choice for both `Run` and `AddFinishAndStopAction`, and a null from it ends
 * them without effect. Callbacks must be added before `Run`, since an action may take them along
 * as it starts.
 */
#include "games/quillon/props/ProUsingHelper.h"

#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {

void ProUsingHelper::Run(ItemTypeEnum itemType, Vec3 pos, const PropActionBase::Positions& positions) {
    if (PropActionBase* action = ActionOf(itemType)) action->Run(pos, positions);
}

void ProUsingHelper::AddFinishAndStopAction(ItemTypeEnum propType, Action finishAct, Action stopAct) {
    PropActionBase* action = ActionOf(propType);
    if (!action) return;
    action->stopAct = Both(action->stopAct, std::move(stopAct));
    action->finishAct = Both(action->finishAct, std::move(finishAct));
}

void ProUsingHelper::DisposeProp() {
    for (PropActionBase* prop : BoardProps()) prop->Dispose();
}

void ProUsingHelper::ChangeMusicDisposeProp() {
    for (PropActionBase* prop : BoardProps()) {
        if (prop != &prop_change) prop->Dispose();
    }
}

void ProUsingHelper::Dispose() {
    DisposeProp();
    MonoSingle::Dispose();
}

// The order is that of the item types from `MarkPen` to `ChangeMusic`, because `ActionOf` uses the
// type's value less 1 as the index: value 3 gives index 2, `prop_broom`. A prop added or moved
// here needs the same change in the enum and in `IsBoardProp`.
std::array<PropActionBase*, 6> ProUsingHelper::BoardProps() {
    return {&prop_mark, &prop_magnif, &prop_broom, &prop_gramo, &prop_frozen, &prop_change};
}

PropActionBase* ProUsingHelper::ActionOf(ItemTypeEnum itemType) {
    if (IsBoardProp(itemType)) return BoardProps()[static_cast<std::size_t>(itemType) - 1];
    if (itemType == ItemTypeEnum::AddTime) return &prop_addTime;
    if (itemType == ItemTypeEnum::SkipLevel) return &prop_jumpLevel;
    if (IsInfinitePowerItem(itemType)) return &prop_infinitePower;
    return IsPowerItem(itemType) ? &prop_addPower : nullptr;
}

}  // namespace QuillonApp
