#pragma once

#include "platform/base/Event.h"
#include "platform/engine/scene/Math.h"

namespace Kiln {

class UiObject;

struct UiEvent {
    /// The ancestors do not hear it; the present object's other listeners still do.
    void StopPropagation() { stopped = true; }

    Ref<UiObject> target;  ///< Where it began.
    Ref<UiObject> sender;  ///< Whose listener is being called.
    Ref<UiObject> item;    ///< For `UiList::onClickItem`, the item.
    Vec2 position{};       ///< In root coordinates.
    bool stopped = false;
};

/// Who hears one kind of event of one object. A handler is a member function or a lambda, with a `UiEvent&` parameter
/// or none, and is not called once its owner is gone. The same member of the same owner is kept once.
///
///     button->onClick.Add(this, &Page::Close);
///     button->onClick.Set(this, [this](UiEvent& event) { ... });
class UiListeners {
public:
    template <class O, class F>
    void Add(const O& owner, F handler) {
        ListFor<O, F>().Add({owner, std::move(handler)});
    }
    void Add(const Action& handler) { plain.Add(handler); }

    /// Replaces all listeners.
    template <class... Handler>
    void Set(Handler&&... handler) {
        Clear();
        Add(std::forward<Handler>(handler)...);
    }

    template <class O, class F>
    void Remove(const O& owner, F member) {
        ListFor<O, F>().Remove({owner, member});
    }
    void Remove(const Action& handler) { plain.Remove(handler); }

    void Clear() {
        plain.Clear();
        detailed.Clear();
    }

    void Raise(UiEvent& event) const {
        detailed.Raise(event);
        plain.Raise();
    }

private:
    template <class O, class F>
    auto& ListFor() {
        if constexpr (std::is_invocable_v<F&, UiEvent&> || std::is_invocable_v<F&, O, UiEvent&>)
            return detailed;
        else
            return plain;
    }

    Event<void()> plain;
    Event<void(UiEvent&)> detailed;
};

}  // namespace Kiln
