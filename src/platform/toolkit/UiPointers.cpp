/*
 * Follows each finger from press to release and sends its events up the chain of objects that was
 * under it at the press. A press may click or scroll: it starts as a possible click unless a pane
 * holds it, and dragging or straying ends that for good. Chains hold references that are checked
 * before use, because listeners may destroy objects on the way.
 */
#include "platform/toolkit/UiPointers.h"

#include <algorithm>

#include "platform/toolkit/UiComponent.h"
#include "platform/toolkit/UiScrollPane.h"

namespace Kiln {
namespace {

/// How far a finger moves before it scrolls, and before its release is no click any more.
constexpr float kScrollThreshold = 16;
constexpr float kStrayDistance = 50;

template <class Range, class T>
bool Holds(const Range& range, const T& value) {
    return std::ranges::find(range, value) != range.end();
}

Ref<UiScrollPane> PaneOf(const Ref<UiObject>& object) {
    const Ref<UiComponent> component = object.As<UiComponent>();
    return component ? component->ScrollPane() : nullptr;
}

}  // namespace

UiPointers::Chain UiPointers::ChainOf(const Ref<UiObject>& target) {
    Chain chain;
    for (UiObject* object = target.Get(); object; object = object->parent) chain.emplace_back(object);
    return chain;
}

void UiPointers::Bubble(const Chain& chain, UiListeners UiObject::* listeners, Vec2 point) {
    if (chain.empty()) return;
    UiEvent event{.target = chain.front(), .sender = {}, .item = {}, .position = point};
    for (const Ref<UiObject>& object : chain) {
        event.sender = object;
        // Its own reaction comes before its listeners and may destroy it, hence the second check.
        // A stop takes effect only after both.
        if (object && listeners == &UiObject::onClick) object->OnClicked(event);
        if (object) (*object.*listeners).Raise(event);
        if (event.stopped) return;
    }
}

void UiPointers::MoveFocus(const Chain& chain, Vec2 point) {
    // The new chain is stored before anyone is told, so a listener that causes another press finds
    // the focus up to date.
    for (const Ref<UiObject>& object : std::exchange(focused, chain)) {
        if (!object || Holds(chain, object)) continue;
        UiEvent event{.target = object, .sender = object, .item = {}, .position = point};
        object->onFocusOut.Raise(event);
    }
}

void UiPointers::Press(int pointer, Vec2 point, const Ref<UiObject>& target) {
    // Ends an earlier press of this pointer that was never released; without a target it gives no
    // click.
    Release(pointer, point, nullptr);
    const Chain chain = ChainOf(target);
    Finger& finger = fingers[pointer];
    finger.pressed = chain;
    finger.start = point;
    for (const Ref<UiObject>& object : chain) {
        // The innermost pane that accepts the hold keeps it, and the press can then no longer
        // click.
        if (const Ref<UiScrollPane> pane = PaneOf(object); pane && !finger.pane && pane->Hold()) finger.pane = pane;
    }
    finger.mayClick = !finger.pane;
    for (const Ref<UiObject>& object : chain) {
        if (finger.mayClick && object->OnPressed(true)) break;
    }
    MoveFocus(chain, point);
    Bubble(chain, &UiObject::onTouchBegin, point);
}

void UiPointers::GiveUpClick(Finger& finger) {
    // Makes this harmless to repeat: the pressed look is taken back once at most.
    if (!std::exchange(finger.mayClick, false)) return;
    for (const Ref<UiObject>& object : finger.pressed) {
        if (object && object->OnPressed(false)) break;
    }
}

float UiPointers::Along(const UiScrollPane& pane, Vec2 point) {
    return pane.owner.RootToLocal(point)[pane.axis];
}

void UiPointers::StartDrag(Finger& finger, Vec2 point) {
    const Vec2 travel = glm::abs(point - finger.start);
    // Travel of (20, 12) is horizontal; a tie counts as vertical.
    const UiAxis axis = travel.x > travel.y ? kUiHorizontal : kUiVertical;
    if (travel[axis] < kScrollThreshold) return;

    for (const Ref<UiObject>& object : finger.pressed) {
        const Ref<UiScrollPane> pane = PaneOf(object);
        // Panes of the other axis are passed over, so a row inside a vertical list lets the list
        // scroll. If none fits, the next move tries again.
        if (!pane || !pane->touchEnabled || pane->axis != axis) continue;
        if (finger.pane && finger.pane != pane) finger.pane->Release();
        finger.pane = pane;
        finger.dragging = true;
        GiveUpClick(finger);
        // Starts from the press, so the travel spent reaching the threshold is not lost.
        return pane->BeginDrag(Along(*pane, finger.start));
    }
}

void UiPointers::Move(int pointer, Vec2 point) {
    const auto found = fingers.find(pointer);
    if (found == fingers.end()) return;
    Finger& finger = found->second;
    if (!finger.dragging) StartDrag(finger, point);
    if (glm::distance(point, finger.start) > kStrayDistance) GiveUpClick(finger);
    if (finger.dragging && finger.pane) finger.pane->Drag(Along(*finger.pane, point));
    // Works on a copy, since a listener may release this finger and so destroy its entry.
    Bubble(Chain(finger.pressed), &UiObject::onTouchMove, point);
}

void UiPointers::Release(int pointer, Vec2 point, const Ref<UiObject>& target) {
    // Taken out of the map first, so a listener can press the same pointer again while this
    // release is still being told.
    auto entry = fingers.extract(pointer);
    if (!entry) return;
    Finger& finger = entry.mapped();
    const bool clicks = finger.mayClick && glm::distance(point, finger.start) <= kStrayDistance;
    GiveUpClick(finger);
    if (finger.pane) finger.pane->Release();
    Bubble(finger.pressed, &UiObject::onTouchEnd, point);
    if (!clicks) return;

    // Only objects under both press and release are clicked: from a button's icon to its label,
    // the click starts at the button.
    Chain underBoth = ChainOf(target);
    std::erase_if(underBoth, [&](const Ref<UiObject>& object) { return !Holds(finger.pressed, object); });
    Bubble(underBoth, &UiObject::onClick, point);
}

}  // namespace Kiln
