/*
 * Turns each frame's input into calls on handler components. RouteFrame advances Input and walks
 * its events: a pointer event is aimed by raycast, updates hovering and runs through Press, Drag
 * and Release, while the wheel and the arrow keys take shorter paths. What must last between
 * events sits in the shared state: the raycasters, the selected object, and a Pointer for each
 * pointer id with its hover chain and press. Handlers are mostly found by walking up from the hit
 * object and are called through Send. A handler may change the scene, the selection or the
 * raycasters meanwhile, so lists are copied before calling out.
 */
#include "platform/engine/input/EventSystem.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/engine/input/Input.h"

namespace Kiln::EventSystem {
namespace {

using Kind = HostInputEvent::Kind;

struct Pointer {
    PointerEventData data;
    // Kept apart from data.pointerPress, which may be another object that takes only the press,
    // and which Drag can clear before the release.
    Ref<SceneObject> clickTaker;
    std::vector<Ref<SceneObject>> hovered;  ///< The object that is hit, and its ancestors.
};

struct RoutingState {
    std::vector<Ref<Raycaster>> raycasters;
    // Keyed by finger id or mouse button number. A finger's entry goes when it lifts; a mouse
    // button's stays, with its last position and hover chain.
    std::map<int, Pointer> pointers;
    Ref<SceneObject> selected;
};

PerModule<RoutingState> state;

template <class Handler>
bool Takes(Component* component) {
    return component && component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component);
}

/// The nearest object, from `object` upward, with an enabled `Handler`.
template <class Handler>
Ref<SceneObject> TakerOf(const Ref<SceneObject>& object) {
    for (const Transform* place = object ? &object->RawTransform() : nullptr; place; place = place->RawParent()) {
        if (std::ranges::any_of(place->Host().Components(), Takes<Handler>)) return &place->Host();
    }
    return nullptr;
}

/// Calls every enabled `Handler` of the object. Each may change or destroy it.
template <class Handler, class Data>
void Send(const Ref<SceneObject>& object, void (Handler::*handle)(Data&), Data& data) {
    if (!object) return;
    // Collected before the first call, because a handler may add or remove components while the
    // object's own list is being walked.
    std::vector<Ref<Component>> takers;
    for (Component* component : object->Components()) {
        if (Takes<Handler>(component)) takers.emplace_back(component);
    }
    for (const Ref<Component>& taker : takers) {
        // Tested again because an earlier handler in this loop may have disabled or destroyed this
        // one.
        if (Takes<Handler>(taker.Get())) Guard("UI event", [&] { (dynamic_cast<Handler&>(*taker).*handle)(data); });
    }
}

template <class Handler>
void Bubble(const Ref<SceneObject>& object, void (Handler::*handle)(PointerEventData&), PointerEventData& data) {
    // Only the nearest object with such a handler hears the event; its ancestors do not, even if
    // they have one too.
    Send(TakerOf<Handler>(object), handle, data);
}

std::vector<RaycastResult> HitsOf(const PointerEventData& data) {
    std::vector<RaycastResult> hits;
    // Walks a copy, since a raycaster enabled or disabled during a Raycast changes the shared
    // list.
    for (const Ref<Raycaster>& raycaster : std::vector(state->raycasters)) {
        if (raycaster) Guard("Raycast", [&] { raycaster->Raycast(data, hits); });
    }
    std::erase_if(hits, [](const RaycastResult& hit) { return !hit.object || !hit.module; });

    // Distance and depth rank the hits of one raycaster. Between two, the later one was also drawn later.
    const auto rank = [](const RaycastResult& hit) {
        const auto& all = state->raycasters;
        const auto listed = std::find(all.begin(), all.end(), hit.module) - all.begin();
        // Compared left to right, greater in front. With equal render order and layer, sorting
        // order 2 beats 1 whatever the depths; distance is negated so that the nearer hit wins the
        // last tie.
        return std::tuple(hit.module->RenderOrder(), hit.sortingLayer, hit.sortingOrder, listed, hit.depth,
                          -hit.distance);
    };
    std::ranges::stable_sort(hits, std::greater(), rank);
    return hits;
}

void Aim(PointerEventData& data, Vec2 position) {
    // Must precede the new position. For a pointer just created the difference is not a real
    // movement, so Press and RouteWheel zero it.
    data.delta = position - data.position;
    data.position = position;
    data.selectedObject = state->selected;
    const std::vector<RaycastResult> hits = HitsOf(data);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
}

void Hover(Pointer& pointer, const Ref<SceneObject>& object) {
    std::vector<Ref<SceneObject>> now;
    for (const Transform* place = object ? &object->RawTransform() : nullptr; place; place = place->RawParent()) {
        now.emplace_back(&place->Host());
    }
    // The new chain is stored before handlers run. Moving from button A to button B in the same
    // panel sends an exit to A and an enter to B, and nothing to the panel, which is in both
    // chains.
    const std::vector<Ref<SceneObject>> before = std::exchange(pointer.hovered, now);
    for (const Ref<SceneObject>& left : before) {
        if (std::find(now.begin(), now.end(), left) == now.end()) {
            Send(left, &IPointerExitHandler::OnPointerExit, pointer.data);
        }
    }
    for (const Ref<SceneObject>& entered : now) {
        if (std::find(before.begin(), before.end(), entered) == before.end()) {
            Send(entered, &IPointerEnterHandler::OnPointerEnter, pointer.data);
        }
    }
}

void Press(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    const Ref<SceneObject> hit = data.pointerCurrentRaycast.object;
    data.pressed = data.eligibleForClick = data.useDragThreshold = true;
    data.dragging = data.cancelled = false;
    data.delta = {};
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    const Ref<Raycaster>& module = data.pointerCurrentRaycast.module;
    data.pressEventCamera = module ? module->EventCamera() : nullptr;

    pointer.clickTaker = TakerOf<IPointerClickHandler>(hit);
    data.pointerDrag = TakerOf<IDragHandler>(hit);
    data.pointerPress = TakerOf<IPointerDownHandler>(hit);
    // The fallback gets no OnPointerDown, as no down handler was found, but it can still get
    // OnPointerUp and counts as the pressed object in Drag.
    if (!data.pointerPress) data.pointerPress = pointer.clickTaker;

    // Runs before OnPointerDown, so a down handler sees the new selection and may replace it. A
    // press on nothing selectable clears the selection.
    SetSelected(TakerOf<ISelectHandler>(hit));
    Send(data.pointerPress, &IPointerDownHandler::OnPointerDown, data);
    Send(data.pointerDrag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, data);
}

void Drag(PointerEventData& data) {
    if (!data.pressed || !data.pointerDrag || data.delta == Vec2(0)) return;
    if (!data.dragging) {
        // A move of 9 pixels from the press point is held back, one of 10 starts the drag. Once
        // dragging, the distance no longer matters, even if the pointer returns.
        if (data.useDragThreshold && glm::distance(data.position, data.pressPosition) < kDragThreshold) return;
        data.dragging = true;
        Send(data.pointerDrag, &IBeginDragHandler::OnBeginDrag, data);
        // When another object takes over as the dragged one, the pressed object gets its
        // OnPointerUp now and loses the click. Clearing pointerPress keeps Release from sending a
        // second one. An object that is both keeps its click.
        if (data.pointerPress != data.pointerDrag) {
            data.eligibleForClick = false;
            Send(std::exchange(data.pointerPress, nullptr), &IPointerUpHandler::OnPointerUp, data);
        }
    }
    Send(data.pointerDrag, &IDragHandler::OnDrag, data);
}

void Release(Pointer& pointer, bool cancelled) {
    PointerEventData& data = pointer.data;
    // Makes a release without a press harmless, which RoutePointer relies on when it releases
    // before each new press.
    if (!data.pressed) return;
    data.pressed = false;
    data.cancelled = cancelled;
    // With no hit, a cancelled press finds no click taker and no drop target, yet still sends
    // OnPointerUp and OnEndDrag.
    const Ref<SceneObject> hit = cancelled ? nullptr : data.pointerCurrentRaycast.object;

    Send(data.pointerPress, &IPointerUpHandler::OnPointerUp, data);
    // Compares the click takers, not the hit objects: pressing a button's icon and releasing on
    // its label still clicks the button.
    if (data.eligibleForClick && TakerOf<IPointerClickHandler>(hit) == pointer.clickTaker) {
        Send(pointer.clickTaker, &IPointerClickHandler::OnPointerClick, data);
    }
    if (data.dragging) {
        Bubble(hit, &IDropHandler::OnDrop, data);
        Send(data.pointerDrag, &IEndDragHandler::OnEndDrag, data);
    }
    data.dragging = data.eligibleForClick = false;
    data.pointerPress = data.pointerDrag = pointer.clickTaker = nullptr;
}

void RoutePointer(const HostInputEvent& event) {
    const bool isFinger = Input::UsesTouches();
    if (!isFinger && event.pointer > static_cast<int>(PointerButton::Middle)) return;
    Pointer& pointer = state->pointers[event.pointer];
    pointer.data.pointerId = event.pointer;
    pointer.data.button = isFinger ? PointerButton::Left : static_cast<PointerButton>(event.pointer);

    // A second down without an up first cancels the old press, before Aim overwrites the position
    // and hit that its handlers read.
    if (event.kind == Kind::PointerDown) Release(pointer, true);
    Aim(pointer.data, event.position);
    // Each mouse button has its own Pointer, so hovering follows the left one alone; otherwise one
    // mouse would enter an object several times. Fingers all count as left.
    if (pointer.data.button == PointerButton::Left) Hover(pointer, pointer.data.pointerCurrentRaycast.object);

    if (event.kind == Kind::PointerDown) return Press(pointer);
    // Runs for an up event too, so movement that arrives with the release still reaches the drag
    // handler before OnEndDrag.
    if (event.kind != Kind::PointerCancel) Drag(pointer.data);
    if (event.kind == Kind::PointerMove) return;

    Release(pointer, event.kind == Kind::PointerCancel);
    if (isFinger) {
        Hover(pointer, nullptr);
        // Must come last, because it destroys what `pointer` refers to.
        state->pointers.erase(event.pointer);
    }
}

void RouteWheel(Vec2 steps) {
    // Fresh data keeps the wheel from disturbing a press or the hover chain of the mouse.
    PointerEventData data;
    Aim(data, Input::MousePosition());
    data.delta = {};
    data.scrollDelta = steps;
    Bubble(data.pointerCurrentRaycast.object, &IScrollHandler::OnScroll, data);
}

void RouteKey(KeyCode key) {
    AxisEventData data;
    data.selectedObject = state->selected;
    // Right gives (1, 0) and down gives (0, -1). Other keys give (0, 0) and send nothing.
    data.moveVector = {int{key == KeyCode::RightArrow} - int{key == KeyCode::LeftArrow},
                       int{key == KeyCode::UpArrow} - int{key == KeyCode::DownArrow}};
    if (data.moveVector != Vec2(0)) Send(data.selectedObject, &IMoveHandler::OnMove, data);
}

void RouteFrame() {
    Input::Advance();
    for (const HostInputEvent& event : Input::Events()) {
        switch (event.kind) {
            case Kind::Wheel: RouteWheel(event.wheel); break;
            case Kind::KeyDown: RouteKey(static_cast<KeyCode>(event.key)); break;
            case Kind::KeyUp:
            case Kind::Text: break;
            default: RoutePointer(event);
        }
    }
    // Read after the events, so the object they left selected is updated, in frames without input
    // as well.
    BaseEventData data{state->selected};
    Send(data.selectedObject, &IUpdateSelectedHandler::OnUpdateSelected, data);
}

}  // namespace

std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) {
    PointerEventData data;
    data.position = screenPoint;
    return HitsOf(data);
}

bool IsPointerOverObject() {
    return !RaycastAll(Input::MousePosition()).empty();
}

Ref<SceneObject> Selected() {
    return state->selected;
}

void SetSelected(const Ref<SceneObject>& object) {
    if (state->selected == object) return;
    BaseEventData data{object};
    // The selection changes before OnDeselect runs. If that handler selects something else, the
    // nested call finishes first and the test below then withholds OnSelect from the object that
    // lost its place.
    Send(std::exchange(state->selected, object), &IDeselectHandler::OnDeselect, data);
    if (state->selected == data.selectedObject) Send(data.selectedObject, &ISelectHandler::OnSelect, data);
}

void AddRaycaster(const Ref<Raycaster>& raycaster) {
    // Prevents a duplicate and moves a raycaster added again to the end, where it wins ties in
    // HitsOf.
    RemoveRaycaster(raycaster);
    state->raycasters.push_back(raycaster);
}

void RemoveRaycaster(const Ref<Raycaster>& raycaster) {
    // Also drops entries whose reference has become empty.
    std::erase_if(state->raycasters, [&](const Ref<Raycaster>& listed) { return !listed || listed == raycaster; });
}

void Install() {
    FrameLoop::On(FramePhase::Input).Add(&RouteFrame);
}

}  // namespace Kiln::EventSystem
