/*
 * Turns settings and child sizes into rectangles, working in the group's own space, where the
 * pivot is the origin and Y is up. A group collects its members, takes the room inside its
 * padding, and hands each member a slot through Place. PreferredSize measures the same members
 * without moving them, which is how a ContentSizeFitter on the same object learns the size to set.
 * It reads the sizes the children have now, so they must be laid out before their parent.
 */
#include "platform/engine/canvas/Layout.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

// Two words are repeated for the opposite sides: "8 4" gives left 8, top 4, right 8, bottom 4.
// Other counts go to the Vec4 parser.
void ParseField(std::string_view text, Padding& value, ReferenceResolver& resolver) {
    Vec4 sides{};
    if (Strings::Words(text, " ,").size() == 2) {
        Vec2 pair{};
        ParseField(text, pair, resolver);
        sides = {pair, pair};
    } else {
        ParseField(text, sides, resolver);
    }
    value = {sides.x, sides.y, sides.z, sides.w};
}

void ContentSizeFitter::ApplyLayout() {
    auto* element = Host().RawComponent<ILayoutElement>();
    if (!element) return;
    const Ref<RectTransform> rect = GetRectTransform();
    const Vec2 size = rect->Size();
    // With `horizontal` off, the present width is the limit, so the height is measured for the
    // width the object will keep.
    const Vec2 preferred = element->PreferredSize(horizontal ? maxWidth : size.x);
    const Vec2 fitted(horizontal ? preferred.x : size.x, vertical ? preferred.y : size.y);
    if (fitted != size) rect->SetSize(fitted);
}

std::vector<Ref<RectTransform>> LayoutGroup::Members() const {
    std::vector<Ref<RectTransform>> members;
    for (const Transform* child : Host().RawTransform().Children()) {
        const SceneObject& object = child->Host();
        if (!object.IsActiveSelf() || object.RawComponent<IgnoreLayout>()) continue;
        if (auto* rect = object.RawComponent<RectTransform>()) members.emplace_back(rect);
    }
    return members;
}

// Y is up, so the origin moves by the bottom padding, not the top. A rectangle from -50 to 50 with
// padding 10, 20, 30, 5 gives x -40, y -45 and size 60 x 75.
Rect LayoutGroup::Area() {
    const Rect rect = GetRectTransform()->GetRect();
    const Vec2 size = rect.Size() - padding.Total();
    return {rect.x + padding.left, rect.y + padding.bottom, size.x, size.y};
}

// Relies on the order of Alignment, three to a row from the top. TopRight is 2, so column 2 and
// row 0 give (1, 1); Bottom is 7 and gives (0.5, 0).
Vec2 LayoutGroup::AlignmentFractions() const {
    const int column = static_cast<int>(align) % 3;
    const int row = static_cast<int>(align) / 3;
    return Vec2(column, 2 - row) / 2.0f;
}

void LayoutGroup::Place(RectTransform& member, const Rect& slot) {
    if (member.Size() != slot.Size()) member.SetSize(slot.Size());
    Transform& transform = member.Host().RawTransform();
    // The local position is where the pivot lies: a slot at (10, 20) of size 40 x 20 with a
    // centred pivot gives (30, 30). Z is kept.
    transform.SetLocalPosition({slot.Min() + slot.Size() * member.Pivot(), transform.LocalPosition().z});
}

void LinearLayoutGroup::ApplyLayout() {
    const std::vector<Ref<RectTransform>> members = Members();
    if (members.empty()) return;
    const Rect area = Area();
    const auto count = static_cast<float>(members.size());
    const float gaps = spacing * (count - 1);
    const glm::bvec2 expand(expandWidth, expandHeight);
    Vec2 expanded = area.Size();
    // The gaps come off before sharing: 300 units, three members and a spacing of 15 leave 90
    // each. The early return keeps `count` from being zero.
    expanded[axis] = (expanded[axis] - gaps) / count;

    const float length = expand[axis] ? area.Size()[axis] : (PreferredSize(0) - padding.Total())[axis];
    const float start = area.Min()[axis] + (area.Size()[axis] - length) * AlignmentFractions()[axis];
    float used = 0;
    for (const Ref<RectTransform>& member : members) {
        const Vec2 size = glm::mix(member->Size(), expanded, expand);
        Vec2 min = area.Min() + (area.Size() - size) * AlignmentFractions();
        // A column is filled downwards from its upper end. With a line of 60 starting at 40, a
        // first member 20 high gets its bottom at 80.
        min[axis] = axis == 0 ? start + used : start + length - used - size.y;
        Place(*member, {min.x, min.y, size.x, size.y});
        used += size[axis] + spacing;
    }
}

Vec2 LinearLayoutGroup::PreferredSize(float /*maxWidth*/) {
    const int across = 1 - axis;
    Vec2 size{};
    float gap = 0;
    for (const Ref<RectTransform>& member : Members()) {
        // The first member adds no gap and later ones add `spacing`, so 20 and 30 with spacing 10
        // make 60.
        size[axis] += std::exchange(gap, spacing) + member->Size()[axis];
        size[across] = std::max(size[across], member->Size()[across]);
    }
    return size + padding.Total();
}

void GridLayoutGroup::ApplyLayout() {
    const std::vector<Ref<RectTransform>> members = Members();
    const int count = static_cast<int>(members.size());
    const Rect area = Area();
    const Vec2 size = GridSize(count);
    const Vec2 topLeft = area.Min() + (area.Size() - size) * AlignmentFractions() + Vec2(0, size.y);
    const int perRow = ColumnCount();
    for (int index = 0; index < count; ++index) {
        const Vec2 offset = Vec2(index % perRow, index / perRow) * (cellSize + spacing);
        Place(*members[index], {topLeft.x + offset.x, topLeft.y - offset.y - cellSize.y, cellSize.x, cellSize.y});
    }
}

Vec2 GridLayoutGroup::PreferredSize(float /*maxWidth*/) {
    return GridSize(static_cast<int>(Members().size())) + padding.Total();
}

int GridLayoutGroup::ColumnCount() {
    if (columns > 0) return columns;
    // One spacing is added because the last column has none after it: (320 + 10) / (100 + 10) is 3
    // columns. The lower bounds prevent a division by zero and a grid without columns.
    const float fitting = (Area().width + spacing.x) / std::max(cellSize.x + spacing.x, 1.0f);
    return std::max(static_cast<int>(fitting), 1);
}

Vec2 GridLayoutGroup::GridSize(int memberCount) {
    if (memberCount == 0) return {};
    const int perRow = ColumnCount();
    // Rows are rounded up: 7 members at 3 per row need (7 + 2) / 3 = 3 rows. An empty grid has
    // returned by now, as it would otherwise measure minus one spacing.
    const Vec2 cells(std::min(memberCount, perRow), (memberCount + perRow - 1) / perRow);
    return cells * (cellSize + spacing) - spacing;
}

}  // namespace Kiln
