#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/toolkit/UiObject.h"

namespace Kiln {

class UiController;
class UiScrollPane;
class UiTransition;

/// How a component lines up its visible children that have no pins.
struct UiLayout {
    enum class Kind { None, Row, Column, Grid };

    Kind kind = Kind::None;
    Vec2 gap{0};
    UiEdges padding;
    int columns = 0;            ///< Of a grid; 0 means as many as fit.
    Vec2 align{0.5f};           ///< 0 is left or top, 1 right or bottom.
    std::array<bool, 2> hug{};  ///< Whether the component's width and height follow the children.
    Vec2 minSize{0};
};

/// An object with children, controllers and transitions, all of which it disposes with itself.
class UiComponent : public UiObject {
public:
    /// In front of its siblings of the same sorting order; a child that is there already moves to the front.
    void AddChild(const Ref<UiObject>& child);
    void AddChildAt(const Ref<UiObject>& child, int index);

    /// Removed children live on, unless `dispose` is given.
    void RemoveChild(const Ref<UiObject>& child);
    void RemoveChildren(bool dispose = false);

    int ChildCount() const { return static_cast<int>(children.size()); }
    int ChildIndex(const Ref<UiObject>& child) const;  ///< -1 when it is none of them.

    /// A copy, back to front.
    std::vector<Ref<UiObject>> Children() const { return {children.begin(), children.end()}; }

    /// By name, or by a path of names joined with "."; empty when there is none or it is no `T`. `GetChild`,
    /// `GetController` and `GetTransition` report such a miss, and the others do not.
    template <class T = UiObject>
    Ref<T> GetChild(std::string_view path) const {
        const Ref<T> child = FindChild<T>(path);
        if (!child) ReportMissing("child", path);
        return child;
    }
    template <class T = UiObject>
    Ref<T> FindChild(std::string_view path) const {
        return dynamic_cast<T*>(Descendant(path));
    }
    template <class T = UiObject>
    Ref<T> GetChildAt(int index) const {
        return index >= 0 && index < ChildCount() ? dynamic_cast<T*>(children[static_cast<size_t>(index)]) : nullptr;
    }
    Ref<UiObject> GetChildById(std::string_view childId) const;

    Ref<UiController> GetController(std::string_view controllerName) const;
    Ref<UiController> FindController(std::string_view controllerName) const;
    Ref<UiTransition> GetTransition(std::string_view transitionName) const;
    Ref<UiTransition> FindTransition(std::string_view transitionName) const;

    /// Raised with a description whenever code asks for a child, controller, transition or label that is not there.
    static Event<void(const std::string&)>& LookupFailed();

    /// Shows its children only inside `shape`, or only outside when `reversed`; taps follow suit. The shape may be any
    /// object under the same root, is not drawn itself, and counts as empty while it is hidden. Null removes the mask.
    void SetMask(const Ref<UiObject>& shape, bool reversed = false);
    Ref<UiObject> Mask() const { return mask; }
    bool IsMaskReversed() const { return maskReversed; }

    void SetClipping(bool value);

    /// Whether its empty area takes taps.
    void SetOpaque(bool value) { opaque = value; }

    const UiLayout& Layout() const { return layout; }
    void SetLayout(const UiLayout& value);

    /// Empty unless it scrolls.
    Ref<UiScrollPane> ScrollPane() const { return scrollPane; }
    void EnableScrolling(UiAxis axis);

protected:
    void OnTearDown() override;
    void DrawContent(const UiDrawContext& context) override;
    UiObject* HitContent(Vec2 point) override;
    void OnResized() override;
    void OnShownChanged() override;

    /// Places the children, and answers the size that they and the padding take.
    virtual Vec2 PlaceChildren();
    virtual void OnScrolled() {}

    /// Runs the layout now, unless it is running or held.
    void Arrange();

    /// Runs `changes`, and then the layout once.
    void Batch(FunctionRef<void()> changes);

    /// Where a block of children of this size begins.
    Vec2 BlockCorner(Vec2 blockSize) const;

    /// How many children of this width a row of the layout holds.
    int ColumnsFor(float childWidth, int childCount) const;

private:
    friend class UiBuilder;
    friend class UiObject;
    friend class UiPointers;
    friend class UiScrollPane;
    friend class UiStage;
    friend class UiTransition;

    UiComponent* AsComponent() override { return this; }
    UiObject* Descendant(std::string_view path) const;
    void ReportMissing(std::string_view kind, std::string_view what) const;
    void Insert(UiObject& child, int index);
    void Unlink(UiObject& child);
    Vec2 ContentShift() const;
    Vec2 Hugged(Vec2 contentSize) const;
    bool MaskAdmits(Vec2 point) const;
    void DrawMask(const UiDrawContext& context);

    std::vector<UiObject*> children;
    std::vector<Ref<UiController>> controllers;
    std::vector<Ref<UiTransition>> transitions;
    Ref<UiScrollPane> scrollPane;
    Ref<UiObject> mask;
    UiLayout layout;
    int layoutHolds = 0;
    bool maskReversed = false;
    bool clipping = false;
    bool opaque = false;
};

}  // namespace Kiln
