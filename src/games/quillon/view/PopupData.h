#pragma once

#include <string>

#include "games/quillon/view/ViewEvents.h"
#include "platform/engine/scene/ComponentType.h"

namespace QuillonApp {

/// The values of `PopupData::OpenType`.
inline constexpr const char* kOpenedByPlayer = "手动打开";
inline constexpr const char* kOpenedByGame = "自动打开";
inline constexpr const char* kOpenedByPause = "暂停游戏";

/// Asks for a popup in the shared or the level-end container. A content's own request derives from it, and names its
/// component in its constructor.
struct PopupData {
    /// The `State` that runs the star animation.
    static constexpr int kWithStars = 1;

    virtual ~PopupData() = default;

    std::string PackageName = "popup_page";
    std::string ComponentName;
    int State = 0;
    int LevelICR = 0;  ///< The number of stars.
    std::string Title;
    Action CloseCall;
    std::string OpenType;
    int layer = 0;
};

/// What a tap on the free box does. Bit flags.
enum class PopupFreeViewCloseEnum { None = 0, CloseView = 1, CloseTips = 2, PostcardAnim = 4 };

constexpr PopupFreeViewCloseEnum operator|(PopupFreeViewCloseEnum a, PopupFreeViewCloseEnum b) {
    return static_cast<PopupFreeViewCloseEnum>(static_cast<int>(a) | static_cast<int>(b));
}

/// Asks for a content in the free box.
struct PopupFreeData {
    virtual ~PopupFreeData() = default;

    std::string PackageName = "popup_page";
    std::string ComponentName;
    PopupFreeViewCloseEnum clickType = PopupFreeViewCloseEnum::None;
    Action CloseCall;
};

struct PopupFreeDataEvent : IEventListenerData {
    PopupFreeViewCloseEnum clickType = PopupFreeViewCloseEnum::None;
};

struct SubPopupViewCloseEvent : IEventListenerData {
    const ComponentType* ViewType = nullptr;
    bool isClearAll = false;
};

}  // namespace QuillonApp
