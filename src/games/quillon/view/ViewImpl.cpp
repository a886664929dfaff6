/*
 * Builds, shows, hides and destroys the views of the tree. SubViews keeps the views loaded under a
 * parent, while a view wrapped around a foreign object is kept by the bridge on that object. A
 * load goes from None through Loading to LoadComplete, where OnLoadComplete attaches the object
 * and its behaviour and wakes whoever waits on ToTask. Destruction can start at the view or at its
 * object; both ways meet in RemoveFromParent(true) and Reset, which cuts the bridge so that
 * neither starts the other again.
 */
#include "games/quillon/view/ViewImpl.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>

#include "games/quillon/view/Teardown.h"
#include "games/quillon/view/UIHelper.h"
#include "games/quillon/view/ViewBevhaviour.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"

namespace UISupport {
namespace {

PerModule<std::shared_ptr<ViewImpl>> stageRoot;

}  // namespace

// Emptying the link first makes a second call do nothing, and the local owner keeps the view alive
// while it is taken down.
void ViewImpl::BehaviourBridage::OnDestroy() {
    if (const auto owner = std::exchange(view, nullptr)) owner->RemoveFromParent(true);
}

Ref<ViewImpl> ViewImpl::StageRoot() {
    if (!*stageRoot) *stageRoot = std::make_shared<ViewImpl>("Stage Root");
    return stageRoot->get();
}

ViewImpl::ViewImpl(std::string name) : Name(std::move(name)) {}

ViewImpl::ViewImpl(const Ref<ViewImpl>& parent, std::string package, std::string component, std::string atlas)
    : Name(fmt::format("{}_{}:{}", package, component, atlas)),
      Package(std::move(package)),
      Component(std::move(component)),
      Atlas(std::move(atlas)),
      Parent(parent) {}

Ref<Component> ViewImpl::CreateRootImpl(const ComponentType& type, const Ref<UiObject>& gObject,
                                        const std::string& name) {
    if (!gObject) {
        Log::Error("[ViewBehaviour] Create Root Impl Failed:" + name);
        return nullptr;
    }
    for (Kiln::Component* present : gObject->GetSceneObject()->Components()) {
        if (&present->Type() == &type) return present;
    }
    // Only the bridge keeps this view once the function returns, so it lives as long as the link
    // to its object.
    const auto view = std::make_shared<ViewImpl>(name);
    view->GObject = gObject;
    return view->AttachBehaviour(type);
}

Ref<Component> ViewImpl::AttachBehaviour(const ComponentType& type) {
    // The bridge is linked before the behaviour is added, because the behaviour's set-up may
    // already need the view.
    bridge = GObject->AddBehaviour<BehaviourBridage>();
    bridge->view = shared_from_this();
    return GObject->AddBehaviour(type);
}

void ViewImpl::SetVisible(bool value) {
    if (std::exchange(visible, value) != value && GObject) GObject->SetVisible(value);
}

void ViewImpl::SetSortingOrder(int value) {
    sortingOrder = value;
    if (GObject) GObject->SetSortingOrder(value);
}

Ref<ViewImpl> ViewImpl::LoadSub(const ComponentType& type, const std::string& package, const std::string& component,
                                const std::string& atlas, std::optional<int> resLevel) {
    if (QuillonApp::Teardown::IsUnderWay()) return nullptr;
    // A view that is still loading is returned as it is, so asking twice starts one load.
    if (const Ref<ViewImpl> present = GetSubView(package, component, atlas)) {
        if (present->State == ViewState::LoadComplete) present->Restore();
        return present;
    }

    // Listed before it loads, so that a page whose set-up asks for itself is not made twice.
    const auto view = SubViews.emplace_back(std::make_shared<ViewImpl>(this, package, component, atlas));
    view->ViewType = &type;
    // The test is for a level being given, so level 0 also loads at once. The local pointer keeps
    // the view valid while its set-up adds to or removes from SubViews.
    resLevel ? view->LoadGObject(*resLevel) : view->LoadGObjectAsync();
    return view.get();
}

Ref<ViewImpl> ViewImpl::GetSubView(const std::string& package, const std::string& component,
                                   const std::string& atlas) const {
    for (const auto& view : SubViews) {
        if (view->Package == package && view->Component == component && view->Atlas == atlas) return view.get();
    }
    return nullptr;
}

Ref<ViewImpl> ViewImpl::GetSubView(const ComponentType& type, const std::string& atlas) const {
    for (const auto& view : SubViews) {
        if (view->ViewType == &type && view->Atlas == atlas) return view.get();
    }
    return nullptr;
}

void ViewImpl::LoadGObject(int resLevel) {
    if (State != ViewState::None) return;
    State = ViewState::Loading;
    ReleaseHandle();
    _assetHandler = UIHelper::CreateGObject(Package, Component, resLevel);
    OnLoadComplete(Ref(_assetHandler->GObject));
}

void ViewImpl::LoadGObjectAsync() {
    if (State != ViewState::None) return;
    State = ViewState::Loading;
    const auto handle = _assetHandler = UIHelper::CreateGObjectAsync(Package, Component);
    handle->AddComplete({this, &ViewImpl::OnHandleLoaded});
}

void ViewImpl::OnHandleLoaded(GObjectHandle& handle) {
    OnLoadComplete(Ref(handle.GObject));
}

void ViewImpl::OnLoadComplete(const Ref<UiObject>& gObject) {
    const auto self = shared_from_this();
    GObject = gObject;
    State = ViewState::LoadComplete;
    if (gObject && Parent) {
        // Values set during the load were only stored, so they are applied here before the object
        // is attached; a view hidden while loading comes up hidden.
        gObject->SetSortingOrder(sortingOrder);
        gObject->SetVisible(visible);
        Parent->AddChild(gObject);
        gObject->GetSceneObject()->SetName(Name);
        ViewBehaviour = AttachBehaviour(*ViewType).As<ViewBevhaviour>();
    } else {
        DestroyNow(gObject);
    }
    // Waiters resume even when no object came, so they have to look at GObject.
    if (const auto waiting = std::exchange(source, std::nullopt)) waiting->Set();
}

Completion<> ViewImpl::ToTask() {
    if (!source) source.emplace();
    if (State == ViewState::LoadComplete) source->Set();
    return *source;
}

// A page's sub views become siblings of its object, not children, so hiding or disposing that
// object does not reach them; RemoveFromParent has to walk SubViews itself.
void ViewImpl::AddChild(const Ref<UiObject>& object) {
    if (!GObject) return UiRoot::Get()->AddChild(object);
    if (IsRoot()) {
        if (const Ref<UiComponent> own = GObject.As<UiComponent>()) return own->AddChild(object);
        Log::Error(
            fmt::format("[ViewBehaviour] AddChild:{} {} Failed!", GObject->Name(), GObject->GetSceneObject()->Name()));
    }
    if (const Ref<UiComponent> container = GObject->Parent()) container->AddChild(object);
}

bool ViewImpl::RemoveSubView(const Ref<ViewImpl>& subview) {
    return std::erase_if(SubViews, [&](const auto& view) { return view.get() == subview.Get(); }) > 0;
}

void ViewImpl::RemoveFromParent(bool bRemove) {
    const auto self = shared_from_this();
    visible = false;
    if (!bRemove && GObject) GObject->SetVisible(false);
    if (bRemove && Parent) Parent->RemoveSubView(this);

    // Each destroyed sub view erases itself from SubViews, so the loop runs over a copy, last
    // loaded first.
    const auto subViews = SubViews;
    for (const auto& view : std::views::reverse(subViews)) view->RemoveFromParent(bRemove);
    if (bRemove) Reset();
}

// Shows only this view; sub views that were hidden along with it stay hidden until they are
// restored in turn.
void ViewImpl::Restore() {
    const auto self = shared_from_this();
    visible = true;
    if (GObject) GObject->SetVisible(true);
    if (GObject && Parent) Parent->AddChild(GObject);
}

void ViewImpl::Reset() {
    const auto self = shared_from_this();
    Parent = nullptr;
    SubViews.clear();
    // Cut before the object is destroyed, or the bridge's OnDestroy would call RemoveFromParent on
    // this view again.
    if (const Ref<BehaviourBridage> link = std::exchange(bridge, nullptr)) link->view = nullptr;
    DestroyNow(Ref(GObject));
    GObject = nullptr;
    if (const auto handle = std::exchange(_assetHandler, nullptr)) handle->Release();
    if (const auto waiting = std::exchange(source, std::nullopt)) waiting->Cancel();
}

void ViewImpl::ReleaseHandle() {
    if (const auto handle = _assetHandler) handle->Release();
}

}  // namespace UISupport
