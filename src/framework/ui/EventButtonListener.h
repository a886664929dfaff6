#pragma once

#include "framework/ui/TouchListener.h"

namespace KavriFramework {

/// Binds handlers to an object's taps and selection. Drags pass it by, so a list of such buttons still scrolls.
class EventButtonListener final : public TouchListener {
public:
    EventButtonListener() : TouchListener(EventType::OnDeSelect) {}

    static Ref<EventButtonListener> Get(const Ref<SceneObject>& go) {
        return go->GetOrAddComponent<EventButtonListener>();
    }
};

}  // namespace KavriFramework
