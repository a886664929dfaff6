/*
 * Keeps the state of keys, mouse and touches that the query functions read. Advance clears what
 * belongs to one frame, flips each host event to bottom-left coordinates and hands it to
 * InputState::Apply, which updates the state and decides whether the event is also listed in
 * Events(). Mouse buttons are stored as keys, so both share the held, went-down and went-up sets.
 * Where touches are used, one finger also drives the mouse position and left button.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <vector>

#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln::Input {
namespace {

using Kind = HostInputEvent::Kind;
using KeySet = std::bitset<kKeyCodeCount>;

KeyCode ButtonKey(int button) {
    constexpr int kButtonCount = 7;
    // Buttons 0 to 6 map to codes 323 to 329. Others become None, which Holds reports as not held.
    if (button < 0 || button >= kButtonCount) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool IsKnown(KeyCode key) {
    // Guards the bitset index: None and codes from 330 up are neither stored nor found.
    return key > KeyCode::None && static_cast<int>(key) < kKeyCodeCount;
}

bool Holds(const KeySet& keys, KeyCode key) {
    return IsKnown(key) && keys[static_cast<std::size_t>(key)];
}

bool HasLifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

struct InputState {
    void BeginFrame() {
        wentDown.reset();
        wentUp.reset();
        wheel = {};
        events.clear();
        // Lifted touches go here rather than on lifting, so they stay listed for the frame in
        // which they ended.
        std::erase_if(touches, HasLifted);
        for (Touch& touch : touches) {
            touch.phase = TouchPhase::Stationary;
            touch.deltaPosition = {};
        }
    }

    /// False for an event that is ignored.
    bool Apply(const HostInputEvent& event) {
        switch (event.kind) {
            case Kind::Wheel: wheel += event.wheel; return true;
            case Kind::KeyDown: SetKey(static_cast<KeyCode>(event.key), true); return true;
            case Kind::KeyUp: SetKey(static_cast<KeyCode>(event.key), false); return true;
            case Kind::Text: return true;
            default: return UsesTouches() ? ApplyFinger(event) : ApplyMouse(event, event.pointer);
        }
    }

    void SetKey(KeyCode key, bool down) {
        // A repeated down for a held key makes no new edge. A down and up within one frame set
        // both edge sets and leave the key not held.
        if (!IsKnown(key) || Holds(held, key) == down) return;
        const auto index = static_cast<std::size_t>(key);
        held[index] = down;
        (down ? wentDown : wentUp)[index] = true;
    }

    bool ApplyMouse(const HostInputEvent& event, int button) {
        if (ButtonKey(button) == KeyCode::None) return false;
        mouse = event.position;
        // Cancel counts as an up, so a button does not stay held after a cancelled press.
        if (event.kind != Kind::PointerMove) SetKey(ButtonKey(button), event.kind == Kind::PointerDown);
        return true;
    }

    bool ApplyFinger(const HostInputEvent& event) {
        // Lifted touches are skipped because a host may reuse an id within the frame; the new
        // touch then gets an entry of its own.
        const auto known = std::ranges::find_if(
            touches, [&](const Touch& touch) { return touch.fingerId == event.pointer && !HasLifted(touch); });
        if (known != touches.end()) {
            // Begin is tried only for a down event. A finger it refuses stays unknown, so its
            // later moves and its up are ignored too.
            Continue(*known, event);
        } else if (event.kind != Kind::PointerDown || !Begin(event)) {
            // A mouse that a host passes off as a finger also moves while it is up, and the wheel needs its place.
            if (event.kind == Kind::PointerMove && touches.empty()) mouse = event.position;
            return false;
        }
        if (mouseFinger == event.pointer) {
            ApplyMouse(event, 0);
            // Once the mouse finger lifts, other fingers still down do not take over; the next one
            // to come down alone does.
            if (!Holds(held, KeyCode::Mouse0)) mouseFinger.reset();
        }
        return true;
    }

    bool Begin(const HostInputEvent& event) {
        const bool alone = std::ranges::all_of(touches, HasLifted);
        if (!alone && !multiTouch) return false;
        // A touch that lifted in this frame no longer counts as company, so a quick second tap
        // becomes the mouse finger again.
        if (alone) mouseFinger = event.pointer;
        touches.push_back({.fingerId = event.pointer, .position = event.position});
        return true;
    }

    static void Continue(Touch& touch, const HostInputEvent& event) {
        // Adds up over the events of a frame: x going 10, 14, 19 gives a delta of 4 + 5 = 9.
        touch.deltaPosition += event.position - touch.position;
        touch.position = event.position;
        if (event.kind == Kind::PointerUp) {
            touch.phase = TouchPhase::Ended;
        } else if (event.kind == Kind::PointerCancel) {
            touch.phase = TouchPhase::Canceled;
        } else if (touch.phase == TouchPhase::Stationary) {
            touch.phase = TouchPhase::Moved;
        }
    }

    KeySet held, wentDown, wentUp;
    Vec2 mouse{};
    Vec2 wheel{};
    std::vector<Touch> touches;
    std::optional<int> mouseFinger;
    std::vector<HostInputEvent> events;
    bool multiTouch = true;
};

PerModule<InputState> state;

float Either(KeyCode arrow, char letter) {
    return GetKey(arrow) || GetKey(KeyCode{letter}) ? 1 : 0;
}

}  // namespace

bool GetKey(KeyCode key) {
    return Holds(state->held, key);
}

bool GetKeyDown(KeyCode key) {
    return Holds(state->wentDown, key);
}

bool GetKeyUp(KeyCode key) {
    return Holds(state->wentUp, key);
}

bool AnyKeyDown() {
    return state->wentDown.any();
}

bool GetMouseButton(int button) {
    return GetKey(ButtonKey(button));
}

bool GetMouseButtonDown(int button) {
    return GetKeyDown(ButtonKey(button));
}

bool GetMouseButtonUp(int button) {
    return GetKeyUp(ButtonKey(button));
}

Vec2 MousePosition() {
    return state->mouse;
}

Vec2 MouseScrollDelta() {
    return state->wheel;
}

float GetAxis(std::string_view name) {
    // Opposite keys cancel out: right and A held together give 1 - 1 = 0.
    if (name == "Horizontal") return Either(KeyCode::RightArrow, 'd') - Either(KeyCode::LeftArrow, 'a');
    if (name == "Vertical") return Either(KeyCode::UpArrow, 'w') - Either(KeyCode::DownArrow, 's');
    return 0;
}

std::span<const Touch> Touches() {
    // A view of the live list, valid only until the next Advance changes it.
    return state->touches;
}

int TouchCount() {
    return static_cast<int>(state->touches.size());
}

bool IsMultiTouchEnabled() {
    return state->multiTouch;
}

void SetMultiTouchEnabled(bool enabled) {
    // Checked only when a finger comes down, so touches already in progress continue.
    state->multiTouch = enabled;
}

bool UsesTouches() {
    return Runtime::Options().platform != PlatformKind::Desktop;
}

std::span<const HostInputEvent> Events() {
    return state->events;
}

void Advance() {
    state->BeginFrame();
    for (HostInputEvent& event : HostInput::Take()) {
        // Flipped before Apply, so the state and the listed events agree. On a screen 1000 high,
        // 100 from the top becomes 900.
        event.position.y = Screen::Size().y - event.position.y;
        if (state->Apply(event)) state->events.push_back(std::move(event));
    }
}

}  // namespace Kiln::Input
