#pragma once

#include "games/zambo/Zambo.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/tween/Tween.h"

// What the game's panels and widgets share.

namespace Zambo {

/// Base of a component of which the scene has one. `T` is the deriving class.
template <class T>
class SceneInstance : public Component {
public:
    /// The first that was created; empty once that is destroyed.
    static Ref<T> Ins() { return *instance; }

protected:
    void TakeInstance() {
        if (!*instance) *instance = static_cast<T*>(this);
    }

private:
    static inline PerModule<Ref<T>> instance;
};

/// Unless the layout has set `part`, takes it from the object at `path` below `owner`, or with no path from the owner's
/// own. Throws when it is not there.
template <class T>
void BindPart(const Component& owner, Ref<T>& part, std::string_view path = {}) {
    if (part) return;
    const Ref<SceneObject> object = path.empty() ? owner.GetSceneObject() : owner.Host().Find(path);
    if constexpr (std::is_same_v<T, SceneObject>) {
        part = object;
    } else if (object) {
        part = object->GetComponent<T>();
    }
    if (!part) throw std::runtime_error(owner.Name() + " lacks its part " + std::string(path));
}

/// Nothing in this game eases.
inline Tween Linear(const Tween& tween) {
    return tween.SetEase(Ease::Linear);
}

/// How a title lands: it grows to its full size in `growTime`, narrows to `narrowScale` and springs back.
Tween PopUp(const Ref<Transform>& title, Seconds growTime, float narrowScale, Seconds narrowTime);

void SetLocalY(Transform& transform, float y);

}  // namespace Zambo
