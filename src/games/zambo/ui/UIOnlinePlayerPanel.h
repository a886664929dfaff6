#pragma once

#include <deque>

#include "games/zambo/game/Records.h"
#include "games/zambo/ui/Portrait.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Text.h"

namespace Zambo {

/// How many take part in the period, with the portraits of the latest, which slide in from the right one at a time.
class UIOnlinePlayerPanel final : public SceneInstance<UIOnlinePlayerPanel> {
public:
    /// That many are shown, and that many may wait for their turn.
    static constexpr std::size_t MAX_USER_COUNT = 3;

    int UserCount() const { return _userCount; }
    void SetOnlineNum(int num);

    /// Offers the first three, of whom the very first ends up on the right.
    void SetUser(const std::vector<User>& users);
    void Show(bool isShow) { Host().SetActive(isShow); }
    /// Empties and hides it.
    void ResetPanel();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

private:
    struct Slot {
        Ref<CanvasGroup> group;
        Ref<Portrait> portrait;
    };

    void OnClickUserListBtn();
    bool IsShownOrWaiting(std::int64_t userId) const;
    void ShowPlayer(const User& player);
    void Scroll();
    void OnScrolled();
    void PlaceSlots();
    void RedrawSlots();

    Ref<Button> Btn_UserList;
    Ref<Transform> PortraitQueue;
    Ref<Text> Text_OnlineText;

    /// From left to right; the last is the hidden spare.
    std::vector<Slot> slots;
    std::deque<std::int64_t> _userIdQueue;  ///< Those shown, oldest first.
    std::deque<User> _waitShowList;         ///< Oldest first.
    std::optional<User> _currentWaitShowUser;
    int _userCount = 0;
    Tween scrolling;

    KILN_FIELDS(UIOnlinePlayerPanel, Component, Btn_UserList, PortraitQueue, Text_OnlineText)
};

}  // namespace Zambo
