#pragma once

#include "games/quillon/view/ViewImpl.h"
#include "platform/toolkit/Ui.h"

namespace UISupport {

/// Base of every screen class. `OnCreate` runs when its view is made, with `View` in place; `OnEnable` and `OnDisable`
/// run inside the call that puts the object on the screen or takes it off. An override of `OnCreate` need not call
/// this class's.
class ViewBevhaviour : public Component {
public:
    /// Empty once the view is being destroyed.
    Ref<ViewImpl> GetViewImpl() const;

    /// Its UI object.
    Ref<UiComponent> View() const;

    /// Disposes the UI object of a view that was loaded from a package.
    void Dispose();

private:
    mutable Ref<UiComponent> view;
};

/// Typed lookups that give an empty reference, and no report, when there is no such child.
namespace GetChildExtension {

template <class T>
Ref<T> GetChild(const Ref<UiComponent>& component, int index) {
    return component->GetChildAt<T>(index);
}
template <class T>
Ref<T> GetChild(const Ref<UiComponent>& component, std::string_view childName) {
    return component->FindChild<T>(childName);
}
template <class T>
Ref<T> GetChildById(const Ref<UiComponent>& component, std::string_view id) {
    return component->GetChildById(id).As<T>();
}
template <class T>
Ref<T> GetChildByPath(const Ref<UiComponent>& component, std::string_view path) {
    return component->FindChild<T>(path);
}

}  // namespace GetChildExtension
}  // namespace UISupport
