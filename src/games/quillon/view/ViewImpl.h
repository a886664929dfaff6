#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/quillon/Quillon.h"
#include "platform/base/Completion.h"
#include "platform/toolkit/UiComponent.h"

namespace UISupport {

class GObjectHandle;
class ViewBevhaviour;

/// A node of the view tree: one UI object with its behaviour, and the sub views under it. A reference to it dies once
/// it has been destroyed. An empty `atlas` means none.
class ViewImpl final : public Owner, public std::enable_shared_from_this<ViewImpl> {
public:
    enum class ViewState { None = 0, Loading = 1, LoadComplete = 2 };

    /// Ties a UI object to its view, which it destroys when the object is disposed from outside.
    class BehaviourBridage final : public Kiln::Component {
    public:
        void OnDestroy() override;

        std::shared_ptr<ViewImpl> view;
    };

    /// The parent of all pages. It has no object: theirs go into the UI root.
    static Ref<ViewImpl> StageRoot();

    /// Gives an object that belongs to someone else a view of its own and a `T`; the same `T` when it has one already.
    template <class T>
    static Ref<T> CreateRootImpl(const Ref<UiObject>& gObject, const std::string& name) {
        if (const Ref<T> present = gObject ? gObject->GetBehaviour<T>() : nullptr) return present;
        return CreateRootImpl(ComponentType::Of<T>(), gObject, name).template As<T>();
    }
    static Ref<Kiln::Component> CreateRootImpl(const ComponentType& type, const Ref<UiObject>& gObject,
                                               const std::string& name);

    explicit ViewImpl(std::string name);
    ViewImpl(const Ref<ViewImpl>& parent, std::string package, std::string component, std::string atlas);

    bool IsRoot() const { return !Parent; }
    bool Visible() const { return visible; }
    void SetVisible(bool value);
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);

    /// Loads the sub view, or shows it again and in front. Empty once the game's teardown has begun.
    template <class T>
    Ref<ViewImpl> LoadSub(const std::string& package, const std::string& component, const std::string& atlas,
                          int resLevel) {
        return LoadSub(ComponentType::Of<T>(), package, component, atlas, resLevel);
    }
    template <class T>
    Ref<ViewImpl> LoadSubAsync(const std::string& package, const std::string& component, const std::string& atlas) {
        return LoadSub(ComponentType::Of<T>(), package, component, atlas, std::nullopt);
    }

    /// Asynchronous without a level.
    Ref<ViewImpl> LoadSub(const ComponentType& type, const std::string& package, const std::string& component,
                          const std::string& atlas, std::optional<int> resLevel);

    Ref<ViewImpl> GetSubView(const std::string& package, const std::string& component,
                             const std::string& atlas = {}) const;
    Ref<ViewImpl> GetSubView(const ComponentType& type, const std::string& atlas) const;
    template <class T>
    Ref<ViewImpl> GetSubView(const std::string& atlas = {}) const {
        return GetSubView(ComponentType::Of<T>(), atlas);
    }

    template <class T>
    Ref<T> GetViewBehaviour() const {
        return ViewBehaviour.As<T>();
    }

    /// Puts a sub view's object in front: into the UI root for the stage root, beside a page's own object, and inside
    /// a wrapped one.
    void AddChild(const Ref<UiObject>& object);
    bool RemoveSubView(const Ref<ViewImpl>& subview);

    /// Hides it and its sub views, or with `bRemove` destroys them.
    void RemoveFromParent(bool bRemove = false);
    void Restore();
    void Reset();

    /// Disposes the object, if it was loaded for this view.
    void ReleaseHandle();

    void LoadGObject(int resLevel);
    void LoadGObjectAsync();

    /// For `co_await`. A routine that waits ends if the view is destroyed first.
    Completion<> ToTask();

    std::string Name;
    std::string Package;
    std::string Component;
    std::string Atlas;
    Ref<UiObject> GObject;
    const ComponentType* ViewType = nullptr;
    Ref<ViewBevhaviour> ViewBehaviour;
    Ref<ViewImpl> Parent;
    ViewState State = ViewState::None;
    std::vector<std::shared_ptr<ViewImpl>> SubViews;

private:
    void OnHandleLoaded(GObjectHandle& handle);
    void OnLoadComplete(const Ref<UiObject>& gObject);
    Ref<Kiln::Component> AttachBehaviour(const ComponentType& type);

    std::shared_ptr<GObjectHandle> _assetHandler;
    Ref<BehaviourBridage> bridge;
    std::optional<Completion<>> source;
    int sortingOrder = 0;
    bool visible = true;
};

}  // namespace UISupport
