/*
 * Shows the latest players as a row of portraits that moves one place to the left for each
 * newcomer. SetUser passes a player to ShowPlayer, or to the waiting list while a slide is
 * running. ShowPlayer loads the picture into the spare slot at the right end, Scroll slides the
 * row, and OnScrolled makes the slot that left the new spare. `_currentWaitShowUser` is set for
 * the length of a slide and keeps a second one from starting; once it is empty, OnFrame takes the
 * next from the list.
 */
#include "games/zambo/ui/UIOnlinePlayerPanel.h"

#include <algorithm>

#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/language/ZamboLanguage.h"

namespace Zambo {
namespace {

constexpr int kSlotCount = UIOnlinePlayerPanel::MAX_USER_COUNT + 1;
constexpr float kFirstSlotX = 14;
constexpr float kSlotSpacing = 20;
constexpr Seconds kScrollTime = 0.12;
constexpr Seconds kLeavingFadeTime = 0.066;

}  // namespace

void UIOnlinePlayerPanel::OnCreate() {
    TakeInstance();
    BindPart(*this, Btn_UserList, "Btn_UserList");
    BindPart(*this, PortraitQueue, "Parent/PortraitQueue");
    BindPart(*this, Text_OnlineText, "Parent/Text_OnlineText");
    if (PortraitQueue->ChildCount() != kSlotCount)
        throw std::runtime_error("PortraitQueue child count not equal 4 ...");
    for (int i = 0; i < kSlotCount; ++i) {
        const Ref<Transform> slot = PortraitQueue->Child(i);
        slots.push_back({slot->Host().GetOrAddComponent<CanvasGroup>(),
                         Portrait::Of(*slot->Child(0)->Child(0)->GetComponent<RawImage>())});
    }
    ResetPanel();
}

void UIOnlinePlayerPanel::OnEnable() {
    Btn_UserList->onClick.Add({this, &UIOnlinePlayerPanel::OnClickUserListBtn});
}

void UIOnlinePlayerPanel::OnDisable() {
    if (Btn_UserList) Btn_UserList->onClick.Clear();
}

void UIOnlinePlayerPanel::OnAppPause(bool paused) {
    // During a slide the alphas belong to the tweens, and OnScrolled redraws them at the end.
    if (!paused && !_currentWaitShowUser) RedrawSlots();
}

void UIOnlinePlayerPanel::OnClickUserListBtn() {
    const auto logic = ZamboLogic::Instance();
    // The list of players opens only within the betting window, from just above 0 up to its full
    // length.
    if (logic && logic->TimeCount > 0 && logic->TimeCount <= ZamboLogic::kBettingSeconds) logic->ShowAllPlayer();
}

void UIOnlinePlayerPanel::SetOnlineNum(int num) {
    _userCount = num;
    Text_OnlineText->SetText(
        Strings::Substitute(ZamboLanguage::GetLanguageStr(LanguageConfigKey::PlayersOnline), {std::to_string(num)}));
}

void UIOnlinePlayerPanel::SetUser(const std::vector<User>& users) {
    // Goes backwards so that the first user comes last. With A, B, C and an idle row, C slides in
    // at once while B and A wait, and A ends up on the right. Beyond three waiting, the oldest are
    // dropped below.
    for (std::size_t left = std::min(users.size(), MAX_USER_COUNT); left > 0; --left) {
        const User& player = users[left - 1];
        if (IsShownOrWaiting(player.userId)) continue;
        _currentWaitShowUser ? _waitShowList.push_back(player) : ShowPlayer(player);
    }
    while (_waitShowList.size() > MAX_USER_COUNT) _waitShowList.pop_front();
}

bool UIOnlinePlayerPanel::IsShownOrWaiting(std::int64_t userId) const {
    return std::ranges::count(_userIdQueue, userId) != 0 ||
           std::ranges::count(_waitShowList, userId, &User::userId) != 0;
}

void UIOnlinePlayerPanel::OnFrame() {
    if (_currentWaitShowUser || _waitShowList.empty()) return;
    ShowPlayer(_waitShowList.front());
    _waitShowList.pop_front();
}

void UIOnlinePlayerPanel::ShowPlayer(const User& player) {
    _currentWaitShowUser = player;
    // The id of the leftmost player goes as the slide begins, and the new one counts as shown from
    // then on, so SetUser does not add that player twice.
    if (_userIdQueue.size() == MAX_USER_COUNT) _userIdQueue.pop_front();
    _userIdQueue.push_back(player.userId);
    const Ref<Portrait>& spare = slots.back().portrait;
    spare->Load(player.portrait, spare);
    Scroll();
}

void UIOnlinePlayerPanel::Scroll() {
    scrolling = Tween::Sequence(this)
                    .Insert(0, Linear(Tween::Alpha(slots.front().group, 0, kLeavingFadeTime)))
                    .Insert(0, Linear(Tween::Alpha(slots.back().group, 1, kScrollTime)))
                    .OnComplete({this, &UIOnlinePlayerPanel::OnScrolled});
    for (const Slot& slot : slots) {
        const Ref<Transform> place = slot.group->GetTransform();
        // The slots at 14, 34, 54 and 74 move to -6, 14, 34 and 54, all from the start of the
        // sequence.
        scrolling.Insert(0, Linear(Tween::MoveX(place, place->LocalPosition().x - kSlotSpacing, kScrollTime)));
    }
}

void UIOnlinePlayerPanel::OnScrolled() {
    slots.front().group->GetTransform()->SetAsLastSibling();
    // Keeps the list in step with the order of the siblings. The slot that left at -6 becomes the
    // last, and PlaceSlots puts it at 74 as the spare.
    std::ranges::rotate(slots, slots.begin() + 1);
    _currentWaitShowUser.reset();
    PlaceSlots();
    RedrawSlots();
}

void UIOnlinePlayerPanel::PlaceSlots() {
    float x = kFirstSlotX;
    for (const Slot& slot : slots) {
        const Ref<Transform> place = slot.group->GetTransform();
        place->SetLocalPosition({x, place->LocalPosition().y, 0});
        x += kSlotSpacing;
    }
}

void UIOnlinePlayerPanel::RedrawSlots() {
    Btn_UserList->Host().SetActive(!_userIdQueue.empty());
    // With one player this is 2, so only the third slot is opaque; the spare at index 3 is
    // transparent in any case. The queue holds at most three ids, so the unsigned subtraction
    // cannot wrap.
    const std::size_t firstShown = MAX_USER_COUNT - _userIdQueue.size();
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].group->SetAlpha(i >= firstShown && i < MAX_USER_COUNT ? 1 : 0);
}

void UIOnlinePlayerPanel::ResetPanel() {
    // Killed first, so that a slide under way does not move on the slots that are put back below.
    scrolling.Kill();
    _userIdQueue.clear();
    _waitShowList.clear();
    _currentWaitShowUser.reset();
    _userCount = 0;
    Text_OnlineText->SetText("");
    for (const Slot& slot : slots) slot.portrait->Clear();
    PlaceSlots();
    RedrawSlots();
    Show(false);
}

}  // namespace Zambo
