/*
 * Keeps the placement, visibility and look of one element, and passes changes on to its parent,
 * its children and the screen. Geometry lives in `placement`: setters change it and ask for a
 * redraw, and each change of size goes through Resize, which also informs the parent. Whether an
 * object shows is worked out from its own flags, its groups and its parent, then cached in
 * `shown`, which drawing and hit testing read. Groups are not parents: their members are siblings,
 * so a group's shift, alpha and visibility are looked up through `group`.
 */
#include "platform/toolkit/UiObject.h"

#include <algorithm>

#include "platform/base/PerModule.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiAttributes.h"
#include "platform/toolkit/UiComponent.h"
#include "platform/toolkit/UiDrawContext.h"
#include "platform/toolkit/UiGroup.h"
#include "platform/toolkit/UiRoot.h"

namespace Kiln {
namespace {

PerModule<int> liveCount;

}  // namespace

UiObject::UiObject() {
    ++*liveCount;
}

UiObject::~UiObject() {
    // Does not create the counter anew if this module has none at this point.
    if (int* count = liveCount.IfCreated()) --*count;
}

int UiObject::LiveCount() {
    return *liveCount;
}

void UiObject::OnTearDown() {
    RemoveFromParent();
    DestroyNow(sceneObject);
}

Ref<UiComponent> UiObject::Parent() const {
    return parent;
}

void UiObject::RemoveFromParent() {
    if (!parent) return;
    // Must come before the refresh, which reads `parent` to decide what is shown.
    parent->Unlink(*this);
    RefreshShown();
}

void UiObject::Invalidate() const {
    // A hidden object needs no redraw; RefreshShown asks for one when it appears or disappears.
    if (shown) Screen::RequestRedraw();
}

std::optional<Vec2> UiObject::ParentSize() const {
    return parent ? std::optional(parent->Size()) : std::nullopt;
}

void UiObject::MoveAlong(UiAxis axis, float value) {
    placement.MoveAlong(axis, value);
    Invalidate();
}

void UiObject::SetPosition(Vec2 value) {
    SetX(value.x);
    SetY(value.y);
}

void UiObject::SetX(float value) {
    MoveAlong(kUiHorizontal, value);
}

void UiObject::SetY(float value) {
    MoveAlong(kUiVertical, value);
}

void UiObject::PlaceCorner(Vec2 corner) {
    if (placement.PlaceCorner(corner)) Invalidate();
}

void UiObject::SetSize(Vec2 value) {
    // A size set from outside ends stretching. Internal changes call Resize directly and so leave
    // the pins in force.
    placement.LetGoOfStretches(value);
    Resize(value);
}

void UiObject::SetWidth(float value) {
    SetSize({value, Height()});
}

void UiObject::SetHeight(float value) {
    SetSize({Width(), value});
}

// The parent is told last, once this object has its final size and corner. ApplyPins calls back
// into here, and that ends as soon as `placement` reports no change.
void UiObject::Resize(Vec2 value) {
    if (!placement.Resize(value, ParentSize())) return;
    Invalidate();
    OnResized();
    ApplyPins();
    if (parent) parent->Arrange();
}

void UiObject::ApplyPins() {
    if (!parent || !placement.IsPinned()) return;
    Resize(Size());
    // Resizing runs OnResized, which may have taken the object out of its parent.
    if (!parent) return;
    PlaceCorner(placement.PinnedCorner(parent->Size()));
}

// Pins are applied after centring, so they have the last word.
void UiObject::FollowParent() {
    if (placement.centred && parent) PlaceCorner(placement.CentredCorner(parent->Size()));
    ApplyPins();
}

void UiObject::SetPins(UiAxis axis, const UiPins& value) {
    placement.SetPins(axis, value);
    ApplyPins();
}

void UiObject::Center() {
    // Only pins that do not stretch are dropped, so an object can stay stretched along one axis
    // and be centred along the other.
    for (UiPins& pin : placement.pins) {
        if (!pin.Stretches()) pin = {};
    }
    PlaceCorner(placement.CentredCorner(parent ? parent->Size() : UiRoot::Get()->Size()));
    placement.centred = true;
    ApplyPins();
}

void UiObject::MakeFullScreen() {
    // Old pins must go first, or they would act on the new size. Under a parent other than the
    // root no new ones are set, so the object takes the root's size just once.
    placement.pins = {};
    placement.centred = false;
    Resize(UiRoot::Get()->Size());
    PlaceCorner({0, 0});
    if (!parent || parent->isRoot) placement.pins.fill({.start = 0.0f, .end = 0.0f, .centre = {}});
}

void UiObject::SetPivot(Vec2 value, bool asOrigin) {
    placement.SetPivot(value, asOrigin);
    Invalidate();
    ApplyPins();
}

void UiObject::SetScale(Vec2 value) {
    placement.SetScale(value);
    Invalidate();
}

void UiObject::SetRotation(float degrees) {
    placement.SetRotation(degrees);
    Invalidate();
}

void UiObject::SetOffset(Vec2 value) {
    if (std::exchange(placement.offset, value) != value) Invalidate();
}

void UiObject::SetDisplayPosition(Vec3 value) {
    placement.displayCorner = {value.x, -value.y};
    displayDepth = value.z;
    Invalidate();
}

void UiObject::SetDisplayScale(Vec2 value) {
    placement.displayScale = value;
    Invalidate();
}

// Nested groups add up: a group at (10, 0) inside one at (5, 5) shifts its members by (15, 5).
Vec2 UiObject::GroupShift() const {
    Vec2 shift{0};
    for (const UiObject* outer = group.Get(); outer; outer = outer->group.Get())
        shift += outer->Position() + outer->Offset();
    return shift;
}

UiMatrix UiObject::BoxToParent() const {
    return placement.BoxToParent(GroupShift());
}

UiMatrix UiObject::BoxToRoot() const {
    if (!parent) return BoxToParent();
    // Read from right to left: out of the own box, moved by the parent's content shift, then up
    // through the parent.
    return parent->BoxToRoot() * UiMatrix::Translation(parent->ContentShift()) * BoxToParent();
}

Vec2 UiObject::LocalToRoot(Vec2 local) const {
    // Local points count from the origin, the matrix from the box's corner.
    return BoxToRoot().Apply(local + OriginInBox());
}

Vec2 UiObject::RootToLocal(Vec2 point) const {
    const std::optional<UiMatrix> inverse = BoxToRoot().Inverse();
    // With no inverse, as at scale 0, the answer is (0, 0).
    return inverse ? inverse->Apply(point) - OriginInBox() : Vec2(0);
}

Vec2 UiObject::LocalToStage(Vec2 local) const {
    return LocalToRoot(local) * UiRoot::Get()->PixelsPerUnit();
}

Vec2 UiObject::StageToLocal(Vec2 point) const {
    return RootToLocal(point / UiRoot::Get()->PixelsPerUnit());
}

Rect UiObject::StageBounds() const {
    return (UiMatrix::Pose({0, 0}, 0, Vec2(UiRoot::Get()->PixelsPerUnit())) * BoxToRoot()).BoundsOf(Box());
}

void UiObject::SetAlpha(float value) {
    value = glm::clamp(value, 0.0f, 1.0f);
    if (std::exchange(alpha, value) != value) Invalidate();
}

// Covers groups only, since Draw brings in the parents' alpha: 0.5 in a group of 0.5 gives 0.25.
float UiObject::AlphaWithGroups() const {
    const UiObject* outer = group.Get();
    return outer ? alpha * outer->AlphaWithGroups() : alpha;
}

void UiObject::SetGreyed(bool value) {
    if (std::exchange(greyed, value) != value) Invalidate();
}

void UiObject::SetAdditive(bool value) {
    if (std::exchange(additive, value) != value) Invalidate();
}

void UiObject::SetSortingOrder(int value) {
    // Adding it again to its present parent renews its place among the siblings.
    if (std::exchange(sortingOrder, value) != value && parent) parent->AddChild(this);
}

void UiObject::SetVisible(bool value) {
    if (std::exchange(visible, value) == value) return;
    if (parent) parent->Arrange();
    RefreshShown();
}

void UiObject::SetOnPage(bool value) {
    if (std::exchange(onPage, value) == value) return;
    if (parent) parent->Arrange();
    RefreshShown();
}

bool UiObject::IsDisplayed() const {
    const UiObject* outer = group.Get();
    return visible && onPage && (!outer || outer->IsDisplayed());
}

// The whole tree knows its new state before the first behaviour hears of it, since a hook may do anything.
void UiObject::RefreshShown() {
    std::vector<Ref<UiObject>> changed;
    // A group's members are its siblings, so all of the parent's children are worked out again.
    if (parent && dynamic_cast<UiGroup*>(this)) {
        for (UiObject* sibling : parent->children) sibling->PropagateShown(changed);
    } else {
        PropagateShown(changed);
    }
    if (!changed.empty()) Screen::RequestRedraw();
    for (const Ref<UiObject>& object : changed) {
        if (object) object->OnShownChanged();
    }
    // A separate pass, which reads `shown` afresh: if a hook has changed it meanwhile, the scene
    // object gets the latest state.
    for (const Ref<UiObject>& object : changed) {
        if (object) object->SyncSceneObject();
    }
}

void UiObject::PropagateShown(std::vector<Ref<UiObject>>& changed) {
    const bool now = (isRoot || (parent && parent->shown)) && IsDisplayed();
    // Stored before the children are visited, as they read it. If it has not changed, the branch
    // below has nothing new to learn from it and is skipped.
    if (std::exchange(shown, now) == now) return;
    changed.emplace_back(this);
    if (const UiComponent* component = AsComponent()) {
        for (UiObject* child : component->children) child->PropagateShown(changed);
    }
}

void UiObject::SyncSceneObject() {
    if (sceneObject) sceneObject->SetActive(shown);
}

Ref<SceneObject> UiObject::GetSceneObject() {
    // Made on first use, and not during destruction, when the answer may be empty.
    if (!sceneObject && !IsDestroying()) {
        sceneObject = SceneObject::Create(name);
        sceneObject->MakePersistent();
        SyncSceneObject();
    }
    return sceneObject;
}

Ref<Component> UiObject::AddBehaviour(const ComponentType& type) {
    const Ref<SceneObject> carrier = GetSceneObject();
    const Ref<Component> behaviour = carrier->AddComponent(type);
    if (!behaviour || !carrier || carrier->IsActiveInHierarchy()) return behaviour;

    // Activating the carrier with everything on it switched off runs the creation hook and no other.
    std::vector<Ref<Component>> switchedOff;
    // The first component is left alone. Only those found enabled are noted, so that ones already
    // switched off stay off afterwards.
    for (Component* component : carrier->Components().subspan(1)) {
        if (component->IsEnabled()) switchedOff.emplace_back(component);
    }
    for (const Ref<Component>& component : switchedOff) component->SetEnabled(false);
    carrier->SetActive(true);
    SyncSceneObject();
    for (const Ref<Component>& component : switchedOff) {
        // The creation hook may have destroyed some of them.
        if (component) component->SetEnabled(true);
    }
    return behaviour;
}

void UiObject::Draw(const UiDrawContext& outer) {
    if (!shown || isMask) return;
    // Alpha multiplies down the tree, while grey and additive, once set, hold for all below. At
    // zero alpha the whole branch is skipped.
    const float inherited = outer.alpha * AlphaWithGroups();
    if (inherited <= 0) return;
    DrawContent({outer.batcher, outer.matrix * BoxToParent(), inherited, outer.grey || greyed,
                 outer.additive || additive, outer.asMask});
}

UiObject* UiObject::HitTest(Vec2 pointInParent) {
    if (!shown || !touchable || isMask) return nullptr;
    // The point is taken into the own box by undoing the placement; an object that cannot be
    // inverted cannot be hit.
    const std::optional<UiMatrix> inverse = BoxToParent().Inverse();
    return inverse ? HitContent(inverse->Apply(pointInParent)) : nullptr;
}

UiObject* UiObject::HitContent(Vec2 point) {
    return Box().Contains(point) ? this : nullptr;
}

}  // namespace Kiln
