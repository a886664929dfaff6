#pragma once

#include <array>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/props/BoardProps.h"
#include "games/quillon/props/PopupProps.h"

namespace QuillonApp {

/// One of the six props of the prop bar.
constexpr bool IsBoardProp(ItemTypeEnum type) {
    return type >= ItemTypeEnum::MarkPen && type <= ItemTypeEnum::ChangeMusic;
}

/// Owns the action of each kind of prop. An item type that has none is ignored.
class ProUsingHelper final : public MonoSingle<ProUsingHelper> {
public:
    void Run(ItemTypeEnum itemType, Vec3 pos = Vec3(0), const PropActionBase::Positions& positions = {});

    /// Null for a type that has none.
    PropActionBase* ActionOf(ItemTypeEnum itemType);

    /// After the callbacks that the action has already.
    void AddFinishAndStopAction(ItemTypeEnum propType, Action finishAct, Action stopAct);

    /// Nothing unless `T` is one of the board's props.
    template <class T>
    void Stop() {
        for (PropActionBase* prop : BoardProps()) {
            if (dynamic_cast<T*>(prop)) return prop->Stop();
        }
    }

    /// Stops the board's props: all of them, or all but the change of music.
    void DisposeProp();
    void ChangeMusicDisposeProp();

    void Dispose() override;

    MarkPenAction prop_mark;
    MagnifierAction prop_magnif;
    BroomAction prop_broom;
    GramophoneAction prop_gramo;
    FrozenAction prop_frozen;
    ChangeMusicAction prop_change;
    AddGameTimer prop_addTime;
    JumpLevelAction prop_jumpLevel;
    AddPowerAction prop_addPower;
    InfinitePowerAction prop_infinitePower;

private:
    std::array<PropActionBase*, 6> BoardProps();
};

}  // namespace QuillonApp
