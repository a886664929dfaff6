#pragma once

#include <map>
#include <vector>

#include "platform/toolkit/UiObject.h"

namespace Kiln {

class UiScrollPane;

/// Turns presses, moves and releases into the toolkit's events. Points are in root coordinates.
class UiPointers {
public:
    void Press(int pointer, Vec2 point, const Ref<UiObject>& target);
    void Move(int pointer, Vec2 point);

    /// `target` is what lies under the finger now; empty when that is nothing, or the press was cancelled.
    void Release(int pointer, Vec2 point, const Ref<UiObject>& target);

private:
    /// An object and its ancestors, innermost first.
    using Chain = std::vector<Ref<UiObject>>;

    struct Finger {
        Chain pressed;
        Vec2 start{};
        Ref<UiScrollPane> pane;  ///< The one that it holds or drags.
        bool dragging = false;
        bool mayClick = true;
    };

    static Chain ChainOf(const Ref<UiObject>& target);
    static void Bubble(const Chain& chain, UiListeners UiObject::* listeners, Vec2 point);
    static void GiveUpClick(Finger& finger);
    static void StartDrag(Finger& finger, Vec2 point);
    static float Along(const UiScrollPane& pane, Vec2 point);
    void MoveFocus(const Chain& chain, Vec2 point);

    std::map<int, Finger> fingers;
    Chain focused;
};

}  // namespace Kiln
