/*
 * Turns a level's config row and its reward items into display entries, draws them in a list and
 * flies their icons away. OnCreate has to run before Init, since it notes the width and gap that
 * ShowReward fits the entries into. Init fills rewards, and both the item renderer and
 * ItemFlyEffice match that vector to the list by index, so the two must stay in step.
 */
#include "games/quillon/pages/RewardListView.h"

#include <fmt/format.h>

#include <algorithm>

#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr float kFlightStartScale = 0.75f;
constexpr Seconds kFlightTime = 0.5;

int PowerOf(ItemTypeEnum type) {
    switch (type) {
        case ItemTypeEnum::Power_1: return 1;
        case ItemTypeEnum::Power_5: return 5;
        case ItemTypeEnum::Power_30: return 30;
        default: return 0;
    }
}

}  // namespace

Ref<RewardListView> RewardListView::Wrap(const Ref<UiObject>& list) {
    return ViewImpl::CreateRootImpl<RewardListView>(list, "rewardList");
}

RewardListView::Rewards RewardListView::RewardsOf(const LevelConfigle& row, const ItemCounts& items, bool isFirstPass) {
    // Row stamina and power items are added into one number: a stamina of 2, two Power_5 and one
    // Power_30 give 2 + 10 + 30 = 42. Other types add 0.
    std::int64_t power = row.RewardStamina;
    for (const auto& [type, count] : items) power += count * PowerOf(type);
    const std::int64_t acorn = isFirstPass ? row.FirstPassRewardTokens : row.NotFirstPassRewardTokens;

    Rewards rewards;
    if (power > 0) rewards.push_back({ItemTypeEnum::Power, power});
    for (const auto& [type, count] : items) {
        // The entry's count is 1, whatever count the items hold.
        if (IsInfinitePowerItem(type)) rewards.push_back({type, 1});
    }
    if (acorn > 0) rewards.push_back({ItemTypeEnum::Acorn, acorn});
    for (const auto& [type, count] : items) {
        if (!IsInfinitePowerItem(type) && !IsPowerItem(type)) rewards.push_back({type, count});
    }
    if (row.RewardPostcard > 0) rewards.push_back({ItemTypeEnum::Postcard, 1});
    return rewards;
}

std::string RewardListView::GetItemUrl(ItemTypeEnum itemType) {
    const std::string url = ItemDataHelper::ItemIconUrl(itemType);
    // A type without an icon of its own gets the postcard's.
    return url.empty() ? ItemDataHelper::ItemIconUrl(ItemTypeEnum::Postcard) : url;
}

void RewardListView::OnCreate() {
    list = View().As<UiList>();
    list->itemRenderer = {this, &RewardListView::SetRewardItemList};
    // Read before ResizeToFit can change the width, so later calls still measure against the full
    // room.
    room = list->Width();
    fullGap = list->Layout().gap.x;
}

void RewardListView::Init(StyleType style, int level) {
    const Ref<LevelConfigHelper> levels = LevelConfigHelper::Ins();
    const LevelConfigle* row = levels->GetLevelConfigle(style, level);
    const LevelCompleteState state = CurrentLevel().LeveState;
    const bool isFirstPass = state == LevelCompleteState::New || state == LevelCompleteState::FirstSucceed;
    // A level without a config row yields an empty list.
    rewards = row ? RewardsOf(*row, levels->GetLevelRewardItemIDs(style, level), isFirstPass) : Rewards();
    ShowReward();
}

void RewardListView::ShowReward() {
    const int count = static_cast<int>(rewards.size());
    list->SetItemCount(count);
    // A single entry has no gap to set, and count - 1 would be a zero divisor.
    if (count > 1) {
        // Too many entries overlap like a hand of cards.
        UiLayout layout = list->Layout();
        // With a room of 500 and four items of 150, spare is -100 and the gap about -33.3, so they
        // overlap. Two such items leave 200, and the gap stays at fullGap if that is smaller.
        const float spare = room - static_cast<float>(count) * list->ItemAt(0)->Width();
        layout.gap.x = std::min(fullGap, spare / static_cast<float>(count - 1));
        list->SetLayout(layout);
    }
    list->ResizeToFit();
}

void RewardListView::SetRewardItemList(int index, Ref<UiComponent> item) {
    const GameData::ItemDataCount& entry = rewards.at(static_cast<size_t>(index));
    item->GetChild<UiLoader>("loader")->SetUrl(GetItemUrl(entry.itemType));
    item->GetChild<UiText>("count")->SetText(fmt::format("x{}", entry.count));
    item->GetChild("infim")->SetVisible(IsInfinitePowerItem(entry.itemType));
    item->GetChild<UiText>("infim.infim_time")->SetText(LanguageHelper::Ins()->GetInfinitePower(entry.itemType));
}

TweenObject RewardListView::ItemFlyEffice(ItemTypeEnum itemType, Vec3 end, float endScale, Action completed) {
    // RewardsOf merged the power items into one Power entry, so a Power_5 starts from there but
    // still flies with its own icon.
    const ItemTypeEnum listed = IsPowerItem(itemType) ? ItemTypeEnum::Power : itemType;
    const auto entry = std::ranges::find(rewards, listed, &GameData::ItemDataCount::itemType);
    // A type that is not in the list starts from the row itself.
    const Ref<UiComponent> from =
        entry == rewards.end() ? View() : list->ItemAt(static_cast<int>(entry - rewards.begin()));
    return UIFlyEfiice::Ins()->PathFlyPower(
        GetItemUrl(itemType), UiHelperEx::UiLocalToGlobal(from), end,
        [completed = std::move(completed)](Ref<UiObject>) { completed(); }, kFlightStartScale, endScale, kFlightTime);
}

}  // namespace QuillonApp
