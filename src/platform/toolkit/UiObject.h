#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/UiEvent.h"
#include "platform/toolkit/UiGeometry.h"
#include "platform/toolkit/UiPlacement.h"

namespace Kiln {

class UiComponent;
class UiGroup;
struct UiDrawContext;

/// Anything in the toolkit's tree. Made by a package or with `New`, and ended with `Dispose`, by its parent's disposal
/// or by the module's shutdown. Lengths are root units; y points down. Main thread only.
class UiObject : public Object {
public:
    UiObject();
    ~UiObject() override;

    /// Takes it off the screen, then ends its behaviours, children and tweens. References die at once; `this` stays
    /// valid until the frame ends.
    void Dispose() { DestroyNow(this); }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Id() const { return id; }
    void SetId(std::string value) { id = std::move(value); }

    Ref<UiComponent> Parent() const;
    void RemoveFromParent();

    /// Of its top-left corner, or of its pivot when that is its origin. Setting releases the pins of that axis.
    Vec2 Position() const { return placement.position; }
    float X() const { return placement.position.x; }
    float Y() const { return placement.position.y; }
    void SetPosition(Vec2 value);
    void SetX(float value);
    void SetY(float value);

    Vec2 Size() const { return placement.size; }
    float Width() const { return placement.size.x; }
    float Height() const { return placement.size.y; }
    void SetSize(Vec2 value);
    void SetWidth(float value);
    void SetHeight(float value);

    /// A share of its size, about which it scales and turns; the centre by default.
    Vec2 Pivot() const { return placement.pivot; }
    void SetPivot(Vec2 value, bool asOrigin = false);

    Vec2 Scale() const { return placement.scale; }
    void SetScale(Vec2 value);
    float Rotation() const { return placement.rotation; }  ///< Degrees, clockwise.
    void SetRotation(float degrees);

    /// A shift on top of its position, which pins and layout ignore.
    Vec2 Offset() const { return placement.offset; }
    void SetOffset(Vec2 value);

    const UiPins& Pins(UiAxis axis) const { return placement.pins[axis]; }
    void SetPins(UiAxis axis, const UiPins& value);

    /// In its parent, or without one in the root; it stays centred when that resizes.
    void Center();

    /// Gives it the root's size. Unless it lies inside another component, it then follows its parent's.
    void MakeFullScreen();

    /// Where it is drawn and touched: its top-left corner as (x, -y, z), and a scale about that corner. Setting them
    /// leaves `Position` and `Scale` alone; any change of position, size, pivot, scale or rotation resets both.
    Vec3 DisplayPosition() const { return {placement.displayCorner.x, -placement.displayCorner.y, displayDepth}; }
    void SetDisplayPosition(Vec3 value);
    Vec2 DisplayScale() const { return placement.displayScale; }
    void SetDisplayScale(Vec2 value);

    /// Local points count from its origin. The stage's are screen pixels from the top left.
    Vec2 LocalToRoot(Vec2 local = {0, 0}) const;
    Vec2 RootToLocal(Vec2 point) const;
    /// As `LocalToRoot`, but where the point will rest once every transition that is playing on it or a component
    /// around it has ended: a screen that is easing in can be pointed at before it is still. Every step that will
    /// still move, size, pin, pose or shift one of them counts, in the order in which it will happen: the end of a
    /// tween, a `<set>`, and the steps of a transition that a `<play>` will start; a transition still waiting out its
    /// delay counts too, and a loop counts as it stands. Their values are applied to copies of the placements with the
    /// setters' own rules, so nothing is set: pins, display positions and layouts stay as they are, and nothing is
    /// redrawn. A child pinned to a parent that will be resized follows its pins; a layout that will arrange
    /// differently is not foreseen.
    Vec2 LocalToRootAtRest(Vec2 local = {0, 0}) const;
    Vec2 LocalToStage(Vec2 local = {0, 0}) const;
    Vec2 StageToLocal(Vec2 point) const;

    /// The box around it in screen pixels from the top left.
    Rect StageBounds() const;

    float Alpha() const { return alpha; }
    void SetAlpha(float value);

    /// A text's or graph's colour, an image's tint; other objects have none.
    virtual Color GetColor() const { return Color::White(); }
    virtual void SetColor(Color) {}

    bool IsVisible() const { return visible; }
    void SetVisible(bool value);

    /// Whether it is under the root, and nothing hides it: itself, a controller, a group or an ancestor.
    bool IsShown() const { return shown; }

    bool IsTouchable() const { return touchable; }
    void SetTouchable(bool value) { touchable = value; }

    /// Only its look: a greyed button still takes taps.
    bool IsGreyed() const { return greyed; }
    void SetGreyed(bool value);
    void SetAdditive(bool value);

    /// Siblings of a greater order stay in front, whenever they were added.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);

    /// The carrier of its behaviours: made on first use, active exactly while `IsShown`, and destroyed with it.
    /// Its transform means nothing.
    Ref<SceneObject> GetSceneObject();

    /// The behaviour's `OnCreate` runs inside the call, even while the object is hidden.
    Ref<Component> AddBehaviour(const ComponentType& type);
    template <class T>
    Ref<T> AddBehaviour() {
        return static_cast<T*>(AddBehaviour(ComponentType::Of<T>()).Get());
    }
    template <class T>
    Ref<T> GetBehaviour() const {
        return sceneObject ? sceneObject->GetComponent<T>() : nullptr;
    }
    template <class T>
    Ref<T> GetOrAddBehaviour() {
        const Ref<T> present = GetBehaviour<T>();
        return present ? present : AddBehaviour<T>();
    }

    /// How many exist, for leak checks.
    static int LiveCount();

    /// These bubble to the root. A press that scrolls or strays gives no click.
    UiListeners onClick;
    UiListeners onTouchBegin;
    UiListeners onTouchMove;
    UiListeners onTouchEnd;

    /// The last press was inside it and the present one is not. Raised at the press, so before that one's click.
    UiListeners onFocusOut;

protected:
    void OnTearDown() override;

    /// `context` maps its own box, whose top-left corner is (0, 0).
    virtual void DrawContent(const UiDrawContext&) {}

    /// What takes a tap at this point of its box's plane.
    virtual UiObject* HitContent(Vec2 point);

    virtual void OnResized() {}
    virtual void OnClicked(UiEvent&) {}

    /// Answers whether it shows the press, which its ancestors then do not.
    virtual bool OnPressed(bool /*down*/) { return false; }

    /// Runs before any behaviour hears of it.
    virtual void OnShownChanged() {}

    /// Changes the size without touching the pins.
    void Resize(Vec2 value);
    Rect Box() const { return {0, 0, placement.size.x, placement.size.y}; }
    Vec2 OriginInBox() const { return placement.OriginInBox(); }
    void Invalidate() const;

private:
    friend class UiBuilder;
    friend class UiComponent;
    friend class UiController;
    friend class UiList;
    friend class UiPointers;
    friend class UiRoot;
    friend class UiStage;

    class RestingPlaces;

    std::optional<Vec2> ParentSize() const;
    void MoveAlong(UiAxis axis, float value);
    void PlaceCorner(Vec2 corner);
    void ApplyPins();
    void FollowParent();
    void SetOnPage(bool value);
    bool IsDisplayed() const;
    void RefreshShown();
    void PropagateShown(std::vector<Ref<UiObject>>& changed);
    void SyncSceneObject();
    Vec2 GroupShift() const;
    UiMatrix BoxToParent() const;
    UiMatrix BoxToRoot() const;
    float AlphaWithGroups() const;
    void Draw(const UiDrawContext& outer);
    UiObject* HitTest(Vec2 pointInParent);
    virtual UiComponent* AsComponent() { return nullptr; }

    std::string name;
    std::string id;
    UiComponent* parent = nullptr;
    Ref<UiGroup> group;
    Ref<SceneObject> sceneObject;
    UiPlacement placement;
    float displayDepth = 0;
    float alpha = 1;
    int sortingOrder = 0;
    bool visible = true;
    bool onPage = true;
    bool shown = false;
    bool touchable = true;
    bool greyed = false;
    bool additive = false;
    bool isRoot = false;
    bool isMask = false;
};

}  // namespace Kiln
