#include "games/quillon/popups/TimeOverPopup.h"

#include <fmt/format.h>
#include "framework/extensions/DebugManager.h"
#include "framework/scheduling/TimerManager.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/pages/RewardListView.h"
#include "games/quillon/popups/BuyAcornPopup.h"
#include "games/quillon/popups/Purchase.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/startup/GameScenes.h"
#include "games/quillon/view/GameHelper.h"

namespace QuillonApp {
namespace {

constexpr int kTitleText = 37;
constexpr int kAdviceText = 38;
constexpr int kSkipText = 39;
constexpr int kAddTimeText = 40;

constexpr int kMostPropsShown = 99;
constexpr const char* kWatchdog = "TimeOverPopupCheckAnimIsPlaying";
constexpr Seconds kWatchdogMargin = 0.02;
constexpr const char* kAnimationTag = "修复超时面板动画异常";

std::int64_t Owned(ItemTypeEnum prop) {
    return GameDataEx::GetItemsCountByType(Player().GameData, prop);
}

}  // namespace

const TimeOverPopup::Rescue TimeOverPopup::kRescues[] = {
    {"btn_skip", ItemTypeEnum::SkipLevel, kSkipText, "使用道具跳关", "购买橡子跳关", &TimeOverPopup::JumpLevel},
    {"btn_goon", ItemTypeEnum::AddTime, kAddTimeText, "使用道具加时", "购买橡子加时", &TimeOverPopup::AddTime},
};

TimeOverPopupData::TimeOverPopupData() {
    ComponentName = "time_over_popup";
    Title = GameText(kTitleText);
}

void TimeOverPopup::OnCreate() {
    anim = View()->GetTransition("anim");
    rewardList = RewardListView::Wrap(View()->GetChild("list"));
    View()->GetChild<UiText>("n1")->SetText(GameText(kAdviceText));
    for (const Rescue& rescue : kRescues) {
        const Ref<UiButton> button = View()->GetChild<UiButton>(rescue.button);
        button->GetChild<UiText>("label")->SetText(GameText(rescue.labelText));
        if (const ItemPricingConfig* price = GlobalConfig::Ins()->GetItemPricing(rescue.prop))
            button->GetChild<UiText>("acorn_count_text")->SetText(std::to_string(price->Tokens));
        button->onClick.Add(this, [this, &rescue] { Choose(rescue); });
    }
}

void TimeOverPopup::OnEnable() {
    PageHelper::Ins()->EconomyShow(EconomyStateType::Acorn);
}

void TimeOverPopup::OnDisable() {
    SubPopupBaseView::OnDisable();
    if (anim) anim->Stop();
    TimerManager::UnRegister(kWatchdog);
}

void TimeOverPopup::SetData(const std::shared_ptr<PopupData>& data) {
    SubPopupBaseView::SetData(data);
    rewardList->Init(CurrentLevel().styleType, CurrentLevel().LevelId);
    UpdateItemInfo();
    AudioManager::Ins()->PlaySound(Sounds::kTimeOver);
    PlayEntrance();
}

void TimeOverPopup::UpdateItemInfo() {
    for (const Rescue& rescue : kRescues) {
        const Ref<UiButton> button = View()->GetChild<UiButton>(rescue.button);
        const std::int64_t owned = Owned(rescue.prop);
        button->GetController("showItemControl")->Select(owned > 0 ? 0 : 1);
        button->GetChild<UiText>("item_count_text")->SetText(GameHelper::ShowItemCount(owned, kMostPropsShown));
    }
}

void TimeOverPopup::PlayEntrance() {
    DebugManager::Log(fmt::format("关卡{}\t开始播放动画", CurrentLevel().LevelId), kAnimationTag);
    anim->Play({this, &TimeOverPopup::OnAnimPlayComplete});
    const auto unstick = [this] {
        if (!anim->IsPlaying()) return;
        DebugManager::Log(kAnimationTag);
        anim->JumpToEnd(true);
    };
    TimerManager::Register(kWatchdog, anim->TotalDuration() + kWatchdogMargin, {this, unstick}, true);
}

void TimeOverPopup::OnAnimPlayComplete() {
    TimerManager::UnRegister(kWatchdog);
    DebugManager::Log("动画播放完成", kAnimationTag);
    for (const char* name : {"btn_goon", "btn_skip", "n9", "list"}) {
        const Ref<UiObject> part = View()->GetChild(name);
        part->SetVisible(true);
        part->SetAlpha(1);
        part->SetScale(Vec2(1));
    }
}

void TimeOverPopup::Close(bool isClickX, bool isClearAll) {
    if (isClickX) {
        PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
        Player().LevelData.UpdataLevelState(CurrentLevel().styleType, LevelCompleteState::Failed);
        EventTrackingHelper::LogEventTracking(TrackingEventsEnum::CloseFailPanel);
        GameScenes::LoadStart();
    }
    SubPopupBaseView::Close(isClickX, isClearAll);
}

void TimeOverPopup::Choose(const Rescue& rescue) {
    if (Owned(rescue.prop) > 0) return (this->*rescue.take)(rescue.byProp, 0);

    const ItemPricingConfig* row = GlobalConfig::Ins()->GetItemPricing(rescue.prop);
    if (!row || BuyAcornPopup::OpenIfShort(row->Tokens, Type())) return;
    const auto pay = [this, &rescue, price = row->Tokens] {
        GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Acorn, -price);
        (this->*rescue.take)(rescue.byAcorns, price);
    };
    Purchase{.acorns = -row->Tokens}.Propose({this, pay});
}

void TimeOverPopup::JumpLevel(const char* skipType, int consumeAcorn) {
    Close();
    const LevelConfigle* row =
        LevelConfigHelper::Ins()->GetLevelConfigle(CurrentLevel().styleType, CurrentLevel().LevelId);
    if (row && row->RewardPostcard > 0) {
        DebugManager::Log("获得明信片");
        PostcardHelper::SendAttainPostcard(row->RewardPostcard);
    }
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ClickSkipLevel, {skipType, consumeAcorn});
    ViewCloseCall();
    GameDataEx::SubItem(Player().GameData, ItemTypeEnum::SkipLevel);
    ProUsingHelper::Ins()->Run(ItemTypeEnum::SkipLevel);
}

void TimeOverPopup::AddTime(const char* addType, int consumeAcorn) {
    PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ClickContinueLevel, {addType, consumeAcorn});
    Close();
    ProUsingHelper::Ins()->Run(ItemTypeEnum::AddTime);
    GameDataEx::SubItem(Player().GameData, ItemTypeEnum::AddTime);
    GameDataHander::Ins()->AddVersion(true);
}

}  // namespace QuillonApp
