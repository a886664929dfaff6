/*
 * Polls the input once a frame in a fixed order, axes, left, right and middle button, then the
 * keyboard, and calls the listeners of whatever happened. Pressed keys are remembered in a list,
 * and only those are checked for release.
 */
#include "framework/ui/GlobalInputManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/input/Input.h"

namespace KavriFramework {

bool GlobalInputManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::GlobalInputManager;
    return TreeNodeMono::Init(parameter);
}

bool GlobalInputManager::Dispose(bool isForceClearAll) {
    ClearAllEvent();
    return TreeNodeMono::Dispose(isForceClearAll);
}

void GlobalInputManager::OnFrame() {
    const Vec2 axes(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    // Axes at rest are not reported, so a listener gets no final zero when movement stops.
    if (axes != Vec2(0)) CallCallback(OnMoveVec2CallBack, axes);
    PollLeftButton();
    PollOtherButton(KeyCode::Mouse1, "鼠标右键", OnMouseRightDownCallBack, OnMouseRightUpCallBack);
    PollOtherButton(KeyCode::Mouse2, "鼠标中键", OnMouseCenterDownCallBack, OnMouseCenterUpCallBack);
    ListenForKeyboardEvents();
}

void GlobalInputManager::ClearAllEvent() {
    for (EventBase* callback : std::initializer_list<EventBase*>{
             &OnGetKeyDownCallBack, &OnGetKeyboardDownCallBack, &OnGetKeyboardUpCallBack, &OnMoveVec2CallBack,
             &OnMouseLeftDownCallBack, &OnMouseLeftUpCallBack, &OnMouseLeftHoldDownCallBack, &OnMouseCenterDownCallBack,
             &OnMouseCenterUpCallBack, &OnMouseRightDownCallBack, &OnMouseRightUpCallBack}) {
        callback->Clear();
    }
}

Vec3 GlobalInputManager::GetMousePos() {
    return {Input::TouchCount() > 0 ? Input::Touches().front().position : Input::MousePosition(), 0};
}

void GlobalInputManager::ListenForKeyboardEvents() {
    // Testing AnyKeyDown in the condition skips the whole scan in frames without a press. The scan
    // meets mouse buttons too, which is why those already told by the pollers are told a second
    // time.
    for (int code = 0; Input::AnyKeyDown() && code < kKeyCodeCount; ++code) {
        if (Input::GetKeyDown(KeyCode{code})) OnKeyDown(KeyCode{code});
    }
    // Runs backwards because entries are erased on the way: with A, B, C held and B released,
    // erasing index 1 moves only C, which has been checked already.
    for (std::size_t index = _downKeyCodeList.size(); index-- > 0;) {
        const KeyCode key = _downKeyCodeList[index];
        if (!Input::GetKeyUp(key)) continue;
        std::erase(_downKeyCodeList, key);
        CallCallback(OnGetKeyboardUpCallBack, key);
    }
}

void GlobalInputManager::PollLeftButton() {
    const bool touchBegan = Input::TouchCount() > 0 && Input::Touches().front().phase == TouchPhase::Began;
    if (Input::GetMouseButtonDown(0) || touchBegan) {
        CallCallback(OnMouseLeftDownCallBack, GetMousePos());
        CallCallback(OnGetKeyDownCallBack, KeyCode::Mouse0);
    } else if (Input::GetMouseButtonUp(0)) {
        CallCallback(OnMouseLeftUpCallBack, GetMousePos());
    }
    // Comes after the press, so the frame of a mouse press gives the down call first and then the
    // first hold call.
    if (Input::GetMouseButton(0)) CallCallback(OnMouseLeftHoldDownCallBack, GetMousePos());
}

void GlobalInputManager::PollOtherButton(KeyCode button, std::string_view name, const Callback<Vec3>& down,
                                         const Callback<Vec3>& up) {
    const bool wentDown = Input::GetKeyDown(button);
    // When press and release fall in the same frame, the press wins and the release is not told.
    if (!wentDown && !Input::GetKeyUp(button)) return;
    const Vec3 at(Input::MousePosition(), 0);
    Log::Info(fmt::format("{}{}:({:.2f}, {:.2f}, {:.2f})", name, wentDown ? "按下" : "弹起", at.x, at.y, at.z));
    CallCallback(wentDown ? down : up, at);
    if (wentDown) CallCallback(OnGetKeyDownCallBack, button);
}

void GlobalInputManager::OnKeyDown(KeyCode key) {
    CallCallback(OnGetKeyDownCallBack, key);
    // Mouse buttons stop here, so they never enter the down list or reach the keyboard callbacks.
    if (IsMouseButton(key)) return;
    Log::Info("按下了keyCode:" + KeyName(key));
    // A key still listed because its release was not seen is not added twice.
    if (std::ranges::find(_downKeyCodeList, key) == _downKeyCodeList.end()) _downKeyCodeList.push_back(key);
    CallCallback(OnGetKeyboardDownCallBack, key);
}

}  // namespace KavriFramework
