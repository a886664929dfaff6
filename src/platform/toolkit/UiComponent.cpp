/*
 * Keeps children in drawing order, back to front, and lays them out, draws them and finds the one
 * under a point. Changes to the children end in `Arrange`, which places the visible ones without
 * pins and may resize the component around them. `layoutHolds` stops that from re-entering itself
 * and lets `Batch` merge many changes into one run. Drawing goes through the children forwards and
 * hit testing backwards, with the same scroll shift, clip and mask, so taps match what is seen.
 */
#include "platform/toolkit/UiComponent.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/toolkit/UiController.h"
#include "platform/toolkit/UiDrawContext.h"
#include "platform/toolkit/UiGroup.h"
#include "platform/toolkit/UiScrollPane.h"
#include "platform/toolkit/UiTransition.h"

namespace Kiln {
namespace {

PerModule<Event<void(const std::string&)>> lookupFailed;

template <class T>
Ref<T> Named(const std::vector<Ref<T>>& all, std::string_view name) {
    const auto found = std::ranges::find_if(all, [&](const Ref<T>& one) { return one && one->Name() == name; });
    return found == all.end() ? nullptr : *found;
}

Vec2 SizeOfRow(std::span<UiObject* const> row, float gap) {
    // Starts one gap short, as a row has one gap fewer than children: widths 30 and 50 with a gap
    // of 10 give 90.
    Vec2 size{-gap, 0};
    for (const UiObject* child : row) size = {size.x + gap + child->Width(), std::max(size.y, child->Height())};
    return size;
}

}  // namespace

void UiComponent::OnTearDown() {
    UiObject::OnTearDown();
    for (const auto& transition : transitions) DestroyNow(transition);
    for (const auto& controller : controllers) DestroyNow(controller);
    DestroyNow(scrollPane);
    // The shape may live elsewhere and outlast this component, so its `isMask` mark has to be
    // cleared.
    SetMask(nullptr);
    // Takes the last child until none is left, because removal changes the very vector that a
    // plain loop would walk.
    while (!children.empty()) {
        const Ref<UiObject> child = children.back();
        child->RemoveFromParent();
        DestroyNow(child);
    }
}

void UiComponent::AddChild(const Ref<UiObject>& child) {
    AddChildAt(child, ChildCount());
}

void UiComponent::AddChildAt(const Ref<UiObject>& child, int index) {
    UiObject& added = *child;
    // A cycle would make drawing and every walk up the parents endless.
    for (const UiObject* ancestor = this; ancestor; ancestor = ancestor->parent) {
        if (ancestor == &added) throw std::logic_error("A UI object cannot contain itself");
    }
    if (added.IsDestroying()) return;

    // A child that is here already is just taken out of the list, which keeps its group; `Unlink`
    // would clear it. The index then counts without the child: moving A of A, B, C to 2 gives B,
    // C, A.
    if (added.parent == this)
        std::erase(children, &added);
    else if (added.parent)
        added.parent->Unlink(added);
    Insert(added, index);
    added.ApplyPins();
    Arrange();
    Invalidate();
    added.RefreshShown();
}

void UiComponent::Insert(UiObject& child, int index) {
    // Relies on `children` being sorted by sorting order, and keeps it so by clamping the index to
    // the peers. With orders 0, 0, 5, a child of order 0 asked for at 3 lands at 2. Without peers
    // the range is empty and marks the one fitting place.
    const auto peers = std::ranges::equal_range(children, child.sortingOrder, {}, &UiObject::sortingOrder);
    const auto wanted = children.begin() + std::clamp(index, 0, ChildCount());
    children.insert(std::clamp(wanted, peers.begin(), peers.end()), &child);
    child.parent = this;
}

void UiComponent::Unlink(UiObject& child) {
    std::erase(children, &child);
    child.parent = nullptr;
    child.group = nullptr;
    Invalidate();
    Arrange();
}

void UiComponent::RemoveChild(const Ref<UiObject>& child) {
    if (child && child->parent == this) child->RemoveFromParent();
}

void UiComponent::RemoveChildren(bool dispose) {
    Batch([&] {
        // Walks a copy, since removal changes `children`.
        for (const Ref<UiObject>& child : Children()) {
            RemoveChild(child);
            if (dispose) DestroyNow(child);
        }
    });
}

int UiComponent::ChildIndex(const Ref<UiObject>& child) const {
    const auto found = std::ranges::find(children, child.Get());
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

UiObject* UiComponent::Descendant(std::string_view path) const {
    const size_t dot = path.find('.');
    // Matches the part before the first dot and hands the rest on, so "a.b.c" looks for "b.c"
    // inside "a". Of several children with one name the rearmost wins.
    const auto found = std::ranges::find(children, path.substr(0, dot), &UiObject::name);
    // An empty path would otherwise match a child without a name.
    if (found == children.end() || path.empty()) return nullptr;
    if (dot == std::string_view::npos) return *found;
    const UiComponent* inner = (*found)->AsComponent();
    return inner ? inner->Descendant(path.substr(dot + 1)) : nullptr;
}

Ref<UiObject> UiComponent::GetChildById(std::string_view childId) const {
    const auto found = std::ranges::find(children, childId, &UiObject::id);
    return found == children.end() || childId.empty() ? nullptr : *found;
}

Ref<UiController> UiComponent::FindController(std::string_view controllerName) const {
    return Named(controllers, controllerName);
}

Ref<UiController> UiComponent::GetController(std::string_view controllerName) const {
    const Ref<UiController> controller = FindController(controllerName);
    if (!controller) ReportMissing("controller", controllerName);
    return controller;
}

Ref<UiTransition> UiComponent::FindTransition(std::string_view transitionName) const {
    return Named(transitions, transitionName);
}

Ref<UiTransition> UiComponent::GetTransition(std::string_view transitionName) const {
    const Ref<UiTransition> transition = FindTransition(transitionName);
    if (!transition) ReportMissing("transition", transitionName);
    return transition;
}

Event<void(const std::string&)>& UiComponent::LookupFailed() {
    return *lookupFailed;
}

void UiComponent::ReportMissing(std::string_view kind, std::string_view what) const {
    const std::string message =
        fmt::format(R"(UI component "{}" has no {} "{}" of the wanted type)", Name(), kind, what);
    Log::Warning(message);
    lookupFailed->Raise(message);
}

void UiComponent::SetMask(const Ref<UiObject>& shape, bool reversed) {
    // Unmarks the old shape before marking the new one, so giving the same shape again leaves it
    // marked.
    if (mask) mask->isMask = false;
    mask = shape;
    maskReversed = reversed;
    if (mask) mask->isMask = true;
    Invalidate();
}

void UiComponent::SetClipping(bool value) {
    clipping = value;
    Invalidate();
}

void UiComponent::SetLayout(const UiLayout& value) {
    layout = value;
    Arrange();
}

void UiComponent::EnableScrolling(UiAxis axis) {
    DestroyNow(scrollPane);
    scrollPane = New<UiScrollPane>(*this, axis);
    opaque = true;
    SetClipping(true);
    Arrange();
}

Vec2 UiComponent::ContentShift() const {
    Vec2 shift{0};
    // The content moves against the scroll position: 30 down a vertical pane shifts it by -30 in
    // y.
    if (const UiScrollPane* pane = scrollPane.Get()) shift[pane->axis] = -pane->position;
    return shift;
}

void UiComponent::OnResized() {
    Batch([&] {
        for (const Ref<UiObject>& child : Children()) {
            if (child) child->FollowParent();
        }
    });
}

void UiComponent::OnShownChanged() {
    for (const Ref<UiTransition>& transition : transitions) {
        if (transition) transition->OwnerShownChanged();
    }
}

void UiComponent::Batch(FunctionRef<void()> changes) {
    ++layoutHolds;
    try {
        changes();
    } catch (...) {
        // Without this an exception would hold the layout for good. In nested batches the inner
        // `Arrange` returns at once and the outermost one does the work.
        --layoutHolds;
        throw;
    }
    --layoutHolds;
    Arrange();
}

void UiComponent::Arrange() {
    if (layoutHolds > 0 || IsDestroying() || (layout.kind == UiLayout::Kind::None && !scrollPane)) return;
    // Resizing and placing in `PlaceChildren` can lead back here, so the layout holds itself while
    // it runs.
    ++layoutHolds;
    const Vec2 content = PlaceChildren();
    --layoutHolds;
    if (scrollPane) scrollPane->SetContentLength(content[scrollPane->axis]);
}

int UiComponent::ColumnsFor(float childWidth, int childCount) const {
    if (layout.kind == UiLayout::Kind::Row) return std::max(childCount, 1);
    if (layout.kind != UiLayout::Kind::Grid) return 1;
    if (layout.columns > 0) return layout.columns;
    // One gap is added because the last column has none after it. At width 320, padding 10 on both
    // sides, gap 10 and children 90 wide, 310 / 100 gives 3 columns. The lower bounds prevent a
    // division by zero and a grid without columns.
    const float room = Width() - layout.padding.Total().x + layout.gap.x;
    return std::max(static_cast<int>(room / std::max(childWidth + layout.gap.x, 1.0f)), 1);
}

Vec2 UiComponent::BlockCorner(Vec2 blockSize) const {
    Vec2 slack = Size() - layout.padding.Total() - blockSize;
    // Along a vertical scroll axis the block starts at the top. Along a horizontal one it is
    // aligned while it fits, and starts at the left once it is wider, as a negative offset would
    // put its beginning out of reach.
    if (scrollPane) slack[scrollPane->axis] = scrollPane->axis == kUiVertical ? 0 : std::max(slack.x, 0.0f);
    return layout.padding.Near() + slack * layout.align;
}

Vec2 UiComponent::Hugged(Vec2 contentSize) const {
    // `minSize` bears only on the sides that hug; the others keep their present size.
    const Vec2 wanted = glm::max(contentSize, layout.minSize);
    return {layout.hug[0] ? wanted.x : Width(), layout.hug[1] ? wanted.y : Height()};
}

Vec2 UiComponent::PlaceChildren() {
    std::vector<UiObject*> placed;
    Vec2 extent{0};
    for (UiObject* child : children) {
        // Groups are skipped because their members are children of this component themselves.
        if (!child->IsDisplayed() || dynamic_cast<UiGroup*>(child)) continue;
        extent = glm::max(extent, child->Position() - child->OriginInBox() + child->Size());
        if (!child->placement.IsPinned()) placed.push_back(child);
    }
    // Without a layout nothing is moved. The answer is the far edge of the displayed children,
    // pinned ones included, plus the far padding, which is what a scroll pane needs.
    if (layout.kind == UiLayout::Kind::None) return extent + layout.padding.Far();

    const float firstWidth = placed.empty() ? 0 : placed[0]->Width();
    const auto columns = static_cast<size_t>(ColumnsFor(firstWidth, static_cast<int>(placed.size())));
    std::vector<std::span<UiObject* const>> rows;
    Vec2 block{0};
    // Cuts the children into rows, the last of which may be short: 7 children in 3 columns give 3,
    // 3 and 1.
    for (size_t first = 0; first < placed.size(); first += columns) {
        const Vec2 rowSize =
            SizeOfRow(rows.emplace_back(&placed[first], std::min(columns, placed.size() - first)), layout.gap.x);
        block = {std::max(block.x, rowSize.x), block.y + (first > 0 ? layout.gap.y : 0) + rowSize.y};
    }
    const bool isGrid = layout.kind == UiLayout::Kind::Grid;
    // A scrolling grid is as wide as its columns even when they are not filled: 3 columns of 90
    // with gaps of 10 take 290.
    if (isGrid && scrollPane) block.x = static_cast<float>(columns) * (firstWidth + layout.gap.x) - layout.gap.x;

    const Vec2 content = block + layout.padding.Total();
    // Has to come before `BlockCorner`, which reads the new size.
    Resize(Hugged(content));

    Vec2 corner = BlockCorner(block);
    for (const auto& row : rows) {
        const Vec2 rowSize = SizeOfRow(row, layout.gap.x);
        // Aligns a short row within the block: 90 in 290 at 0.5 starts 100 further in. Rows of a
        // scrolling grid stay at the left, in line with the columns.
        float x = corner.x + (isGrid && scrollPane ? 0 : (block.x - rowSize.x) * layout.align.x);
        for (UiObject* child : row) {
            child->PlaceCorner({x, corner.y + (rowSize.y - child->Height()) * layout.align.y});
            x += child->Width() + layout.gap.x;
        }
        corner.y += rowSize.y + layout.gap.y;
    }
    return content;
}

void UiComponent::DrawMask(const UiDrawContext& context) {
    context.batcher.BeginMask();
    const std::optional<UiMatrix> rootToBox = BoxToRoot().Inverse();
    if (rootToBox && mask->shown) {
        // The shape may sit anywhere under the root, so its box is mapped up to the root, down
        // into this box and then to the target. A hidden shape, or a box without an inverse,
        // leaves the mask empty. Beginning and ending it regardless gives `PopMask` its
        // counterpart.
        mask->DrawContent(
            {.batcher = context.batcher, .matrix = context.matrix * *rootToBox * mask->BoxToRoot(), .asMask = true});
    }
    context.batcher.EndMask(maskReversed);
}

void UiComponent::DrawContent(const UiDrawContext& context) {
    const bool masked = static_cast<bool>(mask);
    if (clipping) context.batcher.PushClip(Box(), context.matrix.ToMat4());
    if (masked) DrawMask(context);

    UiDrawContext inner = context;
    // Clip and mask are set up with the unshifted matrix, so the clip stays put while the content
    // scrolls.
    if (scrollPane) inner.matrix = context.matrix * UiMatrix::Translation(ContentShift());
    for (UiObject* child : children) child->Draw(inner);

    if (masked) context.batcher.PopMask();
    if (clipping) context.batcher.PopClip();
}

bool UiComponent::MaskAdmits(Vec2 point) const {
    if (!mask) return true;
    const std::optional<UiMatrix> rootToMask = mask->BoxToRoot().Inverse();
    const bool inside = mask->shown && rootToMask && mask->Box().Contains((*rootToMask * BoxToRoot()).Apply(point));
    // A hidden shape has no inside, so it turns every point away, or admits every point when
    // reversed.
    return inside != maskReversed;
}

UiObject* UiComponent::HitContent(Vec2 point) {
    const bool inBox = Box().Contains(point);
    // Without clipping, a child that sticks out of the box can still be hit; the component itself
    // takes points only inside it.
    if ((clipping && !inBox) || !MaskAdmits(point)) return nullptr;
    const Vec2 inContent = point - ContentShift();
    for (UiObject* child : std::views::reverse(children)) {
        if (UiObject* hit = child->HitTest(inContent)) return hit;
    }
    return opaque && inBox ? this : nullptr;
}

}  // namespace Kiln
