/*
 * Shows a long list, or an endless loop, with a small pool of items that move to where the view
 * is. `RebuildList` measures the layout and works out the pool's size; until the view is ready,
 * `SetNumItems` only stores the count. `UpdatePosition` turns the content's offset into a first
 * line, gives the slots from there to the pool's items and raises `onItemRender` for those that
 * need filling. A slot can run past the count or, in a loop, below zero, and `GetLoopPosition`
 * folds it into an item index.
 */
#include "lobby/rank/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/base/FrameLoop.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr Vec2 kTopLeft{0, 1};

/// Straight lines between the keys, and level beyond them.
float Evaluate(const std::vector<Vec2>& keys, float x) {
    if (keys.empty()) return 1;
    // The keys must be in ascending x. With keys (0, 1) and (1, 0.5), an x of 0.5 gives 0.75.
    const auto next = std::ranges::find_if(keys, [x](Vec2 key) { return key.x > x; });
    if (next == keys.begin()) return next->y;
    const Vec2 previous = *std::prev(next);
    if (next == keys.end()) return previous.y;
    return std::lerp(previous.y, next->y, (x - previous.x) / (next->x - previous.x));
}

}  // namespace

void ParseField(std::string_view text, UIScrollView::AttachSnap& value, ReferenceResolver& resolver) {
    Vec2 pair{};
    Kiln::ParseField(text, pair, resolver);
    value = {pair.x, pair.y};
}

void UIScrollView::ItemInfo::UpdateIndex(int slot, int count) {
    virtualIndex = slot;
    actualIndex = GetLoopPosition(slot, count);
    if (count > 0) transform->Host().SetName(std::to_string(actualIndex));
}

int UIScrollView::GetLoopPosition(int index, int length) {
    if (length <= 0) return 0;
    // `%` keeps the sign of a negative index, hence the shift by one: with a length of 5, -1 gives
    // 4, -5 gives 0 and 7 gives 2.
    return index < 0 ? (index + 1) % length + length - 1 : index % length;
}

float UIScrollView::GetViewSize() const {
    return viewport->Size()[Axis()];
}

float UIScrollView::GetCellSize(int axis) const {
    if (axis < -1 || axis > 1) throw std::out_of_range("a scroll view has no axis " + std::to_string(axis));
    // A cell is an item with the gap after it; axis -1 stands for the scroll axis.
    return (itemSize + space)[axis < 0 ? Axis() : axis];
}

void UIScrollView::OnFirstFrame() {
    onItemRender.Add({this, &UIScrollView::OnItemRander});
}

void UIScrollView::SetAdsorbentFinshed(Action startDrage, Delegate<void(const Ref<RectTransform>&)> finshedAdsorbent) {
    beginDrage = std::move(startDrage);
    adsorbentFinshed = std::move(finshedAdsorbent);
}

void UIScrollView::ResetList() {
    // Calls made while a rebuild is running are covered by that one.
    if (!building.IsRunning()) building = StartRoutine(RebuildList());
}

Task<> UIScrollView::RebuildList() {
    if (!IsReady()) co_await NextFrame();
    co_await EndOfFrame();
    // Either may have gone during the waits.
    if (!content || !viewport) co_return;

    content->SetAnchors(kTopLeft, kTopLeft);
    content->SetPivot(kTopLeft);
    // Setting the same template again empties the pool and measures `itemSize`, which the cell
    // size below depends on.
    SetTemplate(itemTemplate);
    fixedCount = std::max(fixedCount, 1);
    const float cell = GetCellSize();
    // The extra line covers a view that starts in the middle of one. A view of 500 with cells of
    // 120 and two items to a line needs 5 + 1 lines, so 12 items.
    m_MaxInit = cell > 0 ? fixedCount * (static_cast<int>(std::ceil(GetViewSize() / cell)) + 1) : 0;
    // A fitter or layout group would fight the sizes and positions that are set by hand here.
    if (const auto fitter = content->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(false);
    if (const auto group = content->GetComponent<LayoutGroup>()) group->SetEnabled(false);
    m_HasInit = true;
    // Applies the count that may have been stored before the view was ready.
    SetNumItems(numItems);
}

void UIScrollView::SetTemplate(Ref<RectTransform> rect) {
    for (const ItemInfo& item : std::exchange(m_VirtualItems, {})) {
        if (item.transform) Destroy(item.transform->GetSceneObject());
    }
    itemTemplate = std::move(rect);
    itemSize = {};
    if (!itemTemplate) return;
    itemTemplate->Host().SetActive(false);
    itemSize = itemTemplate->Size();
}

void UIScrollView::SetNumItems(int count) {
    numItems = std::max(count, 0);
    if (!IsReady()) return;
    // A loop takes the full pool even for a few rows, since one row can then be in view more than
    // once. The pool never shrinks here; spare items are hidden.
    GrowPool(loop ? m_MaxInit : std::min(numItems, m_MaxInit));
    ResizeContent();
    // Forced, because the rows may be new although the first line is the same.
    UpdatePosition(true);
}

void UIScrollView::SetLoop(bool isLoop) {
    if (isLoop) GrowPool(m_MaxInit);
    loop = isLoop;
    UpdatePosition(true);
}

void UIScrollView::GrowPool(int wanted) {
    while (IsReady() && std::ssize(m_VirtualItems) < wanted) {
        const Ref<RectTransform> item = Instantiate(itemTemplate, content->GetTransform());
        Transform& pose = item->Host().RawTransform();
        pose.SetLocalScale(Vec3(1));
        pose.SetLocalPosition({Vec2(pose.LocalPosition()), 0});
        item->SetAnchors(kTopLeft, kTopLeft);
        // `SlotPosition` returns the centre of a cell, so the pivot has to be there too.
        item->SetPivot(Vec2(0.5F));
        item->SetSize(itemSize);
        m_VirtualItems.push_back({item});
    }
}

void UIScrollView::ResizeContent() {
    const int along = Axis();
    const int across = 1 - along;
    // Rounds up: 7 items at 2 to a line take 4 lines.
    const int lines = (numItems + fixedCount - 1) / fixedCount;
    Vec2 counts{};
    counts[along] = static_cast<float>(lines);
    counts[across] = static_cast<float>(fixedCount);

    // There is one gap fewer than there are items, so an empty list counts -1 gaps and the sum can
    // fall below zero, which the branches below catch.
    Vec2 size = margin.Total() + counts * itemSize + (counts - 1.0F) * space;
    if (!IsVertical() && size.x < 0) {
        size.x = viewport->Size().x;
    } else {
        size[along] = std::max(size[along], 0.0F);
        size[across] = std::max(size[across], viewport->Size()[across]);
    }
    content->SetSizeDelta(size);
}

int UIScrollView::GetLoopIndex(float offset) {
    const float position = std::nearbyint(content->AnchoredPosition()[Axis()]) + offset;
    // Content moves up, to positive y, when a vertical list advances, but to negative x when a
    // horizontal one does.
    const float travelled = IsVertical() ? position : -position;
    const float distance = loop ? travelled : std::max(0.0F, travelled - LeadingMargin());
    const float cell = GetCellSize();
    presentIndex = cell > 0 ? static_cast<int>(std::floor(distance / cell)) : 0;
    return presentIndex;
}

void UIScrollView::UpdatePosition(bool forceRender) {
    if (!content) return;
    const int line = GetLoopIndex(0);
    // Scrolling within a line needs no work, as the items move with the content.
    if (line == m_CurLine && !forceRender) return;
    m_CurLine = line;
    if (m_VirtualItems.empty()) return;

    const int start = line * fixedCount;
    const int end = loop ? start + m_MaxInit : std::min(start + m_MaxInit, numItems);
    // A list that shrank while scrolled far down can end before `start`; the range is then empty
    // instead of negative.
    AssignSlots(start, std::max(start, end), forceRender);
    ShowAndFillItems();
}

// Items whose slot is still in range keep it, and the rest go to the slots left bare. With one
// item to a line, moving from slots 0-5 to 1-6 refills only the item that leaves slot 0 for slot
// 6. The lists hold pointers into `m_VirtualItems`, so the pool must not grow during this method.
void UIScrollView::AssignSlots(int start, int end, bool forceRender) {
    passContains.assign(end - start, nullptr);
    passPool.clear();
    for (ItemInfo& item : m_VirtualItems) {
        item.active = item.virtualIndex >= start && item.virtualIndex < end;
        item.renderable = item.active && forceRender;
        if (item.active) {
            passContains[item.virtualIndex - start] = &item;
        } else {
            // An idle item must not come back later with what it showed before a refresh.
            if (forceRender) item.virtualIndex = kNoIndex;
            passPool.push_back(&item);
        }
    }

    auto free = passPool.begin();
    for (int slot = 0; slot < end - start; ++slot) {
        ItemInfo* item = passContains[slot];
        if (!item && free != passPool.end()) {
            item = *free++;
            item->active = item->renderable = true;
        }
        // An item that kept its slot is already in place and filled, unless the refresh is forced.
        if (!item || !item->renderable) continue;
        item->transform->SetAnchoredPosition(SlotPosition(m_CurLine + slot / fixedCount, slot % fixedCount));
        item->UpdateIndex(start + slot, numItems);
    }
}

Vec2 UIScrollView::SlotPosition(int line, int column) const {
    const Vec2 cell = IsVertical() ? Vec2(column, line) : Vec2(line, column);
    Vec2 corner{margin.left, margin.top};
    // `GetLoopIndex` leaves the leading margin out in a loop as well; the two must agree.
    if (loop) corner[Axis()] = 0;
    const Vec2 centre = corner + (cell + 0.5F) * itemSize + cell * space;
    return {centre.x, -centre.y};
}

void UIScrollView::ShowAndFillItems() {
    // By index, because a fill callback may change the pool.
    for (std::size_t index = 0; index < m_VirtualItems.size(); ++index) {
        // A copy, because a callback that grows the pool can move its storage. The flag is cleared
        // before the callback, so a nested pass doesn't fill this item again for the same reason.
        const ItemInfo item = m_VirtualItems[index];
        m_VirtualItems[index].renderable = false;
        item.transform->Host().SetActive(item.active);
        if (item.renderable) onItemRender.Raise(item.actualIndex, item.transform);
    }
}

void UIScrollView::ScaleItems() {
    const Transform& view = viewport->Host().RawTransform();
    for (const ItemInfo& item : m_VirtualItems) {
        if (!item.active) continue;
        Transform& pose = item.transform->Host().RawTransform();
        const float distance = std::abs(view.InverseTransformPoint(pose.Position())[Axis()]);
        // The curve's x is the distance from the viewport's origin in view sizes: 250 in a view of
        // 500 looks up 0.5.
        pose.SetLocalScale(Vec3(Evaluate(scaleAnimation, distance / GetViewSize())));
    }
}

void UIScrollView::ScrollTo(int index, float duration) {
    if (!content) return;
    StopMovement();
    // Only the start and the target are recorded here; unscaled time keeps the duration
    // independent of the time scale.
    autoScrollState = {true, duration, FrameTime::UnscaledNow(), CalculateClosestPosition(index)};
}

Vec2 UIScrollView::CalculateClosestPosition(int target) {
    const float direction = IsVertical() ? 1 : -1;
    int line = target;
    if (target == kNoIndex) {
        // Without a target it takes the nearest line: half a cell is added before rounding down,
        // with its sign turned to match the content's direction.
        line = GetLoopIndex(direction * GetCellSize() / 2);
    } else if (loop) {
        line = GetClosestLoopIndex(target);
    }
    const float distance = static_cast<float>(line) * GetCellSize() - space[Axis()] + (loop ? 0 : LeadingMargin());
    Vec2 end{};
    end[Axis()] = direction * distance;
    return end;
}

int UIScrollView::GetClosestLoopIndex(int index) const {
    int steps = GetLoopPosition(index, numItems) - GetLoopPosition(m_CurLine, numItems);
    if (std::abs(steps) > numItems / 2) steps += steps > 0 ? -numItems : numItems;
    return m_CurLine + steps;
}

}  // namespace AssetsLobbyCoreApp
