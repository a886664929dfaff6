#pragma once

#include <vector>

#include "platform/engine/canvas/UIBehaviour.h"

namespace Kiln {

/// For a component that knows what size its object should have.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    /// When it may be no wider than `maxWidth`; 0 sets no limit.
    virtual Vec2 PreferredSize(float maxWidth) = 0;
};

/// Takes part in the layout passes, which run before drawing in any frame in which a size, a text or the tree has
/// changed. A pass visits children before parents, and is repeated until no size changes any more.
class LayoutController : public UIBehaviour {
public:
    virtual void ApplyLayout() = 0;

    /// Once, after the last pass.
    virtual void OnLayoutComplete() {}
};

/// Distances from the four sides. In a layout: "left top right bottom", "x y" or one number.
struct Padding {
    Vec2 Total() const { return {left + right, top + bottom}; }

    float left = 0, top = 0, right = 0, bottom = 0;
};
void ParseField(std::string_view text, Padding& value, ReferenceResolver& resolver);

/// Gives its object the preferred size of its text or layout group, on the axes that are switched on.
class ContentSizeFitter final : public LayoutController {
public:
    void ApplyLayout() override;

    bool horizontal = false;
    bool vertical = false;
    float maxWidth = 0;  ///< For `horizontal`: where a text starts to wrap. 0 sets no limit.

    KILN_FIELDS(ContentSizeFitter, Component, horizontal, vertical, maxWidth)
};

/// Keeps its object out of the parent's layout group.
class IgnoreLayout final : public Component {};

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
BOOST_DESCRIBE_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

/// Places its active children. After changing a setting, call `Canvas::MarkLayoutDirty`.
class LayoutGroup : public LayoutController, public ILayoutElement {
public:
    Padding padding;
    Alignment align = Alignment::Center;  ///< Of the children, where they leave room.

    KILN_FIELDS(LayoutGroup, Component, padding, align)

protected:
    std::vector<Ref<RectTransform>> Members() const;

    /// Its rectangle without the padding.
    Rect Area();

    /// The part of the spare room that goes to the left of the children, and below them.
    Vec2 AlignmentFractions() const;

    static void Place(RectTransform& member, const Rect& slot);
};

/// Lines its children up along one axis. They keep their sizes, unless they are told to expand.
class LinearLayoutGroup : public LayoutGroup {
public:
    void ApplyLayout() override;
    Vec2 PreferredSize(float maxWidth) override;

    float spacing = 0;
    /// Along the line, the children share the room equally; across it, each fills it.
    bool expandWidth = false;
    bool expandHeight = false;

    KILN_FIELDS(LinearLayoutGroup, LayoutGroup, spacing, expandWidth, expandHeight)

protected:
    explicit LinearLayoutGroup(int lineAxis) : axis(lineAxis) {}

private:
    int axis;
};

/// From left to right.
class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

/// From top to bottom.
class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

/// Rows of equal cells, from the top left.
class GridLayoutGroup final : public LayoutGroup {
public:
    void ApplyLayout() override;
    Vec2 PreferredSize(float maxWidth) override;

    Vec2 cellSize{100};
    Vec2 spacing{0};
    int columns = 0;  ///< 0: as many as fit.

    KILN_FIELDS(GridLayoutGroup, LayoutGroup, cellSize, spacing, columns)

private:
    int ColumnCount();
    Vec2 GridSize(int memberCount);
};

}  // namespace Kiln
