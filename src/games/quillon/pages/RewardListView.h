#pragma once

#include <string>
#include <vector>

#include "games/quillon/data/UserData.h"
#include "games/quillon/view/UIFlyEfiice.h"
#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

struct LevelConfigle;

/// The row of what a level gives. Its object is a list, whose first width is all the room that it may take.
class RewardListView : public ViewBevhaviour {
public:
    using Rewards = std::vector<GameData::ItemDataCount>;

    static Ref<RewardListView> Wrap(const Ref<UiObject>& list);

    /// In the order of display: all power as one entry, one for each kind of unlimited power, acorns, the other items
    /// and the postcard.
    static Rewards RewardsOf(const LevelConfigle& row, const ItemCounts& items, bool isFirstPass);

    static std::string GetItemUrl(ItemTypeEnum itemType);

    void OnCreate() override;
    void Init(StyleType style, int level);

    /// Flies that type's icon from its entry to `end`.
    TweenObject ItemFlyEffice(ItemTypeEnum itemType, Vec3 end, float endScale, Action completed);

private:
    void ShowReward();
    void SetRewardItemList(int index, Ref<UiComponent> item);

    Ref<UiList> list;
    float room = 0;
    float fullGap = 0;
    Rewards rewards;
};

}  // namespace QuillonApp
