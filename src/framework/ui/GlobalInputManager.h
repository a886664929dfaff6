#pragma once

#include <vector>

#include "framework/extensions/DebugManager.h"
#include "framework/tree/TreeNodeMono.h"
#include "platform/base/Event.h"
#include "platform/engine/input/KeyCode.h"

namespace KavriFramework {

/// Polls raw input each frame and tells its listeners, wherever on the screen it happens and whatever the UI does.
/// Positions are screen pixels from the bottom left. A non-forced dispose of the root ends it.
class GlobalInputManager : public TreeNodeMono {
public:
    template <class T>
    class Callback : public Event<void(T)> {
        friend class GlobalInputManager;
        using Event<void(T)>::ForEach;
    };

    static Ref<GlobalInputManager> Instance() { return RootManager<GlobalInputManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;
    void OnFrame() override;

    /// Drops every listener.
    void ClearAllEvent();

    /// The first touch on a phone; the mouse elsewhere, and when there is no touch.
    static Vec3 GetMousePos();

    void ListenForKeyboardEvents();

    /// A listener that throws is logged, and the others still run.
    template <class T>
    static void CallCallback(const Callback<T>& callback, T param) {
        callback.ForEach([&](const DelegateBase& stored) {
            Delegate<void(T)> listener;
            static_cast<DelegateBase&>(listener) = stored;
            DebugManager::Guarded("GlobalInputManager CallCallback() error:", [&] { listener(param); });
        });
    }

    Callback<KeyCode> OnGetKeyDownCallBack;  ///< Keys and mouse buttons; the first three buttons are told twice.
    Callback<KeyCode> OnGetKeyboardDownCallBack;
    Callback<KeyCode> OnGetKeyboardUpCallBack;
    Callback<Vec2> OnMoveVec2CallBack;
    Callback<Vec3> OnMouseLeftDownCallBack;
    Callback<Vec3> OnMouseLeftUpCallBack;  ///< Not for a release in the frame of its press.
    Callback<Vec3> OnMouseLeftHoldDownCallBack;
    Callback<Vec3> OnMouseCenterDownCallBack;
    Callback<Vec3> OnMouseCenterUpCallBack;
    Callback<Vec3> OnMouseRightDownCallBack;
    Callback<Vec3> OnMouseRightUpCallBack;

private:
    void PollLeftButton();
    void PollOtherButton(KeyCode button, std::string_view name, const Callback<Vec3>& down, const Callback<Vec3>& up);
    void OnKeyDown(KeyCode key);

    std::vector<KeyCode> _downKeyCodeList;
};

}  // namespace KavriFramework
