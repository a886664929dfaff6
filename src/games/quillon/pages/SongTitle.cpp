/*
 * Puts the title in two equal labels and, if it is at least as wide as the window, scrolls them in
 * an endless loop after a short delay. Bind must come before Show, and Stop ends both the delay
 * and the movement.
 */
#include "games/quillon/pages/SongTitle.h"

#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {
namespace {

constexpr float kWindowWidth = 300;
constexpr float kIconX = 28;
constexpr float kSpeed = 30;  // Units a second.
constexpr Seconds kScrollDelay = 1;

}  // namespace

void SongTitle::Bind(const Ref<UiComponent>& group) {
    icon = group->GetChild("icon");
    lantern = group->GetChild<UiComponent>("lantern");
    lantern1 = lantern->GetChild<UiText>("lantern1");
    lantern2 = lantern->GetChild<UiText>("lantern2");
}

void SongTitle::Show(const std::string& songName, const std::string& singer) {
    Stop();
    const std::string displayName = "《" + songName + "》-" + singer;
    lantern1->SetText(displayName);
    lantern2->SetText(displayName);
    const float width = lantern1->Width();
    lantern1->SetX(0);
    // A title 200 wide puts the copy at 300, past the window; one 400 wide puts it at 400, right
    // behind the first.
    lantern2->SetX(std::max(width, kWindowWidth));

    // A short title is centred with its icon: a width of 200 moves the icon from 28 to 28 + 50 =
    // 78.
    icon->SetX(kIconX + std::max(kWindowWidth - width, 0.0f) / 2);
    lantern->SetX(icon->X() + icon->Width());
    if (width >= kWindowWidth)
        timeDisposal = After(kScrollDelay, {this, [this] { LanternTweenAnim(lantern1, lantern2); }});
}

void SongTitle::Stop() {
    timeDisposal.Stop();
    scrolling.Kill();
}

void SongTitle::LanternTweenAnim(const Ref<UiText>& left, const Ref<UiText>& right) {
    if (!left) return;
    const float length = left->Width();
    const auto shift = [left, right, length](float share) {
        left->SetX(-length * share);
        right->SetX(length * (1 - share));
    };
    // A width of 450 takes 15 seconds. Then left is at -450 and right at 0, so swapping the two
    // starts the next round without a jump.
    scrolling =
        Tween::Progress(left, length / kSpeed, shift).SetEase(Ease::Linear).OnComplete({this, [this, left, right] {
                                                                                            LanternTweenAnim(right,
                                                                                                             left);
                                                                                        }});
}

}  // namespace QuillonApp
