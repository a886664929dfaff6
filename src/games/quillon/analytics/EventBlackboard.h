#pragma once

#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// What the screens note down for analytics and for each other.
class EventBlackboard : public MonoSingle<EventBlackboard> {
public:
    template <class T>
    bool IsPopup() const {
        return popupType == &ComponentType::Of<T>();
    }

    /// The content of the popup that is open; null when none is.
    const ComponentType* popupType = nullptr;
};

}  // namespace QuillonApp
