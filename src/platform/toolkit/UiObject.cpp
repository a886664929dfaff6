#include "platform/toolkit/UiObject.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/PerModule.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiAttributes.h"
#include "platform/toolkit/UiComponent.h"
#include "platform/toolkit/UiDrawContext.h"
#include "platform/toolkit/UiGroup.h"
#include "platform/toolkit/UiRoot.h"
#include "platform/toolkit/UiTransition.h"

namespace Kiln {
namespace {

PerModule<int> liveCount;

}  // namespace

UiObject::UiObject() {
    ++*liveCount;
}

UiObject::~UiObject() {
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
    parent->Unlink(*this);
    RefreshShown();
}

void UiObject::Invalidate() const {
    if (shown) Screen::RequestRedraw();
}

void UiObject::SyncDisplay() {
    const Vec2 pivotInBox = pivot * size;
    const bool posed = rotation != 0 || scale != Vec2(1);
    displayCorner = position - OriginInBox();
    if (posed) displayCorner += pivotInBox - UiMatrix::Pose({0, 0}, rotation, scale).Apply(pivotInBox);
    displayScale = scale;
    Invalidate();
}

void UiObject::MoveAlong(UiAxis axis, float value) {
    pins[axis] = {};
    centred = false;
    position[axis] = value;
    SyncDisplay();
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
    const Vec2 wanted = corner + OriginInBox();
    if (std::exchange(position, wanted) != wanted) SyncDisplay();
}

void UiObject::SetSize(Vec2 value) {
    for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
        if (pins[axis].Stretches() && value[axis] != size[axis]) pins[axis].end.reset();
    }
    Resize(value);
}

void UiObject::SetWidth(float value) {
    SetSize({value, size.y});
}

void UiObject::SetHeight(float value) {
    SetSize({size.x, value});
}

void UiObject::Resize(Vec2 value) {
    value = glm::max(value, Vec2(0));
    for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
        if (parent && pins[axis].Stretches())
            value[axis] = std::max(parent->size[axis] - *pins[axis].start - *pins[axis].end, 0.0f);
    }
    if (std::exchange(size, value) == value) return;
    SyncDisplay();
    OnResized();
    ApplyPins();
    if (parent) parent->Arrange();
}

void UiObject::ApplyPins() {
    if (!parent || !(pins[0].Any() || pins[1].Any())) return;
    Resize(size);
    if (!parent) return;

    Vec2 corner = position - OriginInBox();
    for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
        const UiPins& pin = pins[axis];
        const float slack = parent->size[axis] - size[axis];
        if (pin.start)
            corner[axis] = *pin.start;
        else if (pin.end)
            corner[axis] = slack - *pin.end;
        else if (pin.centre)
            corner[axis] = slack / 2 + *pin.centre;
    }
    PlaceCorner(corner);
}

void UiObject::FollowParent() {
    if (centred && parent) PlaceCorner((parent->size - size) / 2.0f);
    ApplyPins();
}

void UiObject::SetPins(UiAxis axis, const UiPins& value) {
    pins[axis] = value;
    centred = false;
    ApplyPins();
}

void UiObject::Center() {
    for (UiPins& pin : pins) {
        if (!pin.Stretches()) pin = {};
    }
    PlaceCorner(((parent ? parent->size : UiRoot::Get()->size) - size) / 2.0f);
    centred = true;
    ApplyPins();
}

void UiObject::MakeFullScreen() {
    pins = {};
    centred = false;
    Resize(UiRoot::Get()->size);
    PlaceCorner({0, 0});
    if (!parent || parent->isRoot) pins.fill({.start = 0.0f, .end = 0.0f, .centre = {}});
}

void UiObject::SetPivot(Vec2 value, bool asOrigin) {
    pivot = value;
    pivotIsOrigin = asOrigin;
    SyncDisplay();
    ApplyPins();
}

void UiObject::SetScale(Vec2 value) {
    scale = value;
    SyncDisplay();
}

void UiObject::SetRotation(float degrees) {
    rotation = degrees;
    SyncDisplay();
}

void UiObject::SetOffset(Vec2 value) {
    if (std::exchange(offset, value) != value) Invalidate();
}

void UiObject::SetDisplayPosition(Vec3 value) {
    displayCorner = {value.x, -value.y};
    displayDepth = value.z;
    Invalidate();
}

void UiObject::SetDisplayScale(Vec2 value) {
    displayScale = value;
    Invalidate();
}

UiMatrix UiObject::BoxToParent() const {
    Vec2 shift = displayCorner + offset;
    for (const UiObject* outer = group.Get(); outer; outer = outer->group.Get())
        shift += outer->position + outer->offset;
    return UiMatrix::Pose(shift, rotation, displayScale);
}

UiMatrix UiObject::BoxToRoot() const {
    if (!parent) return BoxToParent();
    return parent->BoxToRoot() * UiMatrix::Translation(parent->ContentShift()) * BoxToParent();
}

Vec2 UiObject::LocalToRoot(Vec2 local) const {
    return BoxToRoot().Apply(local + OriginInBox());
}

// Nothing is set for the measurement: each object on the way to the root is posed as the setters would pose it with
// the transitions' end values, and the matrices are composed from those poses alone.
Vec2 UiObject::LocalToRootAtRest(Vec2 local) const {
    struct Resting {
        Vec2 position, size, scale, offset;
        float rotation;
        std::array<UiPins, 2> pins;
        bool centred;
        bool moved = false;  ///< Its position, size, scale or rotation changes, so its display follows them.
        bool resized = false;
    };
    std::vector<const UiObject*> chain;  // Itself first, the root last.
    std::unordered_map<const UiObject*, Resting> rests;
    for (const UiObject* outer = this; outer; outer = outer->parent) {
        chain.push_back(outer);
        for (const UiObject* shifting = outer; shifting; shifting = shifting->group.Get()) {
            rests.try_emplace(shifting, Resting{shifting->position, shifting->size, shifting->scale, shifting->offset,
                                                shifting->rotation, shifting->pins, shifting->centred});
        }
    }

    // Of two tweens of one attribute, the one that ends later leaves its value.
    std::vector<UiTransition::EndValue> ends;
    for (const UiObject* outer : chain) {
        const auto* component = dynamic_cast<const UiComponent*>(outer);
        if (!component) continue;
        for (const Ref<UiTransition>& transition : component->transitions) {
            for (const UiTransition::EndValue& end : transition->EndValues()) {
                if (end.target && rests.contains(end.target.Get())) ends.push_back(end);
            }
        }
    }
    std::ranges::stable_sort(ends, {}, &UiTransition::EndValue::endsIn);
    for (const UiTransition::EndValue& end : ends) {
        Resting& rest = rests.at(end.target.Get());
        const std::string_view name = end.attribute->name;
        const Vec4 value = end.value;
        if (name == "offset") {
            rest.offset = Vec2(value);
            continue;
        }
        // As the setters do: a move lets go of that axis's pins and of the centring, a new size of a stretch's end.
        const auto moveAlong = [&](UiAxis axis, float to) {
            rest.pins[axis] = {};
            rest.centred = false;
            rest.position[axis] = to;
        };
        const auto resize = [&](Vec2 to) {
            for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
                if (rest.pins[axis].Stretches() && to[axis] != rest.size[axis]) rest.pins[axis].end.reset();
            }
            rest.size = glm::max(to, Vec2(0));
            rest.resized = true;
        };
        if (name == "pos") {
            moveAlong(kUiHorizontal, value.x);
            moveAlong(kUiVertical, value.y);
        } else if (name == "x")
            moveAlong(kUiHorizontal, value.x);
        else if (name == "y")
            moveAlong(kUiVertical, value.x);
        else if (name == "size")
            resize(Vec2(value));
        else if (name == "width")
            resize({value.x, rest.size.y});
        else if (name == "height")
            resize({rest.size.x, value.x});
        else if (name == "scale")
            rest.scale = Vec2(value);
        else if (name == "rotation")
            rest.rotation = value.x;
        else
            continue;  // Alpha and colours move nothing.
        rest.moved = true;
    }

    // What keeps to its parent's edges or centre follows its own resting size and its parent's, from the root down;
    // the centring only the parent's.
    for (auto outer = chain.rbegin() + 1; outer < chain.rend(); ++outer) {
        const UiObject& object = **outer;
        const Resting& outside = rests.at(object.parent);
        Resting& rest = rests.at(&object);
        const bool centring = rest.centred && outside.resized;
        if (!(rest.resized || outside.resized) || !(centring || rest.pins[0].Any() || rest.pins[1].Any())) continue;
        Vec2 corner = rest.position - (object.pivotIsOrigin ? object.pivot * rest.size : Vec2(0));
        for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
            const UiPins& pin = rest.pins[axis];
            if (pin.Stretches()) rest.size[axis] = std::max(outside.size[axis] - *pin.start - *pin.end, 0.0f);
            const float slack = outside.size[axis] - rest.size[axis];
            if (pin.start)
                corner[axis] = *pin.start;
            else if (pin.end)
                corner[axis] = slack - *pin.end;
            else if (pin.centre)
                corner[axis] = slack / 2 + *pin.centre;
            else if (centring)
                corner[axis] = slack / 2;
        }
        rest.position = corner + (object.pivotIsOrigin ? object.pivot * rest.size : Vec2(0));
        rest.moved = true;
        rest.resized = rest.size != object.size;
    }

    const auto boxToParent = [&](const UiObject& object) {
        const Resting& rest = rests.at(&object);
        Vec2 corner = object.displayCorner;
        Vec2 shownScale = object.displayScale;
        if (rest.moved) {
            const Vec2 pivotInBox = object.pivot * rest.size;
            corner = rest.position - (object.pivotIsOrigin ? pivotInBox : Vec2(0));
            if (rest.rotation != 0 || rest.scale != Vec2(1))
                corner += pivotInBox - UiMatrix::Pose({0, 0}, rest.rotation, rest.scale).Apply(pivotInBox);
            shownScale = rest.scale;
        }
        Vec2 shift = corner + rest.offset;
        for (const UiObject* outer = object.group.Get(); outer; outer = outer->group.Get())
            shift += rests.at(outer).position + rests.at(outer).offset;
        return UiMatrix::Pose(shift, rest.rotation, shownScale);
    };
    UiMatrix toRoot = boxToParent(*chain.back());
    for (auto outer = chain.rbegin() + 1; outer < chain.rend(); ++outer)
        toRoot = toRoot * UiMatrix::Translation((*outer)->parent->ContentShift()) * boxToParent(**outer);
    const Resting& own = rests.at(this);
    return toRoot.Apply(local + (pivotIsOrigin ? pivot * own.size : Vec2(0)));
}

Vec2 UiObject::RootToLocal(Vec2 point) const {
    const std::optional<UiMatrix> inverse = BoxToRoot().Inverse();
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
    if (parent && dynamic_cast<UiGroup*>(this)) {
        for (UiObject* sibling : parent->children) sibling->PropagateShown(changed);
    } else {
        PropagateShown(changed);
    }
    if (!changed.empty()) Screen::RequestRedraw();
    for (const Ref<UiObject>& object : changed) {
        if (object) object->OnShownChanged();
    }
    for (const Ref<UiObject>& object : changed) {
        if (object) object->SyncSceneObject();
    }
}

void UiObject::PropagateShown(std::vector<Ref<UiObject>>& changed) {
    const bool now = (isRoot || (parent && parent->shown)) && IsDisplayed();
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
    for (Component* component : carrier->Components().subspan(1)) {
        if (component->IsEnabled()) switchedOff.emplace_back(component);
    }
    for (const Ref<Component>& component : switchedOff) component->SetEnabled(false);
    carrier->SetActive(true);
    SyncSceneObject();
    for (const Ref<Component>& component : switchedOff) {
        if (component) component->SetEnabled(true);
    }
    return behaviour;
}

void UiObject::Draw(const UiDrawContext& outer) {
    if (!shown || isMask) return;
    const float inherited = outer.alpha * AlphaWithGroups();
    if (inherited <= 0) return;
    DrawContent({outer.batcher, outer.matrix * BoxToParent(), inherited, outer.grey || greyed,
                 outer.additive || additive, outer.asMask});
}

UiObject* UiObject::HitTest(Vec2 pointInParent) {
    if (!shown || !touchable || isMask) return nullptr;
    const std::optional<UiMatrix> inverse = BoxToParent().Inverse();
    return inverse ? HitContent(inverse->Apply(pointInParent)) : nullptr;
}

UiObject* UiObject::HitContent(Vec2 point) {
    return Box().Contains(point) ? this : nullptr;
}

}  // namespace Kiln
