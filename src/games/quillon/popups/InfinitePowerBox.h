#pragma once

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/view/PoolingSystem.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct InfinitePowerData : PopupFreeData {
    InfinitePowerData() { ComponentName = "get_item_ani_infinite"; }

    ItemTypeEnum itemType = ItemTypeEnum::None;  ///< One of these is used up.
    std::int64_t InfiniteTime = 0;               ///< The minutes that it grants.
};

/// Shows an item of unlimited power. When the box closes, it flies to the bar and takes effect.
class InfinitePowerBox final : public SubPopupBaseView, public PoolingObjectRemote {
public:
    void SetData(const std::shared_ptr<PopupFreeData>& data) override;
    void OnEnterPool() override;
    void OnExitPool() override;

private:
    void Use();
};

}  // namespace QuillonApp
