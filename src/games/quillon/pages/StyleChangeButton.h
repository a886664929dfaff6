#pragma once

#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

/// The values of `LevelData::GameStyleRemind`, and the pages of a style button's controller "new_style".
namespace StyleRemind {
inline constexpr int kNone = 0;
inline constexpr int kUnlocked = 1;
inline constexpr int kNew = 2;
}  // namespace StyleRemind

/// Names the selected style, and hints at one that is new or has just been unlocked.
class StyleChangeButton : public ViewBevhaviour {
public:
    void OnCreate() override;
    void UpdateRemind(int remind);

    Action OnClick;
};

}  // namespace QuillonApp
