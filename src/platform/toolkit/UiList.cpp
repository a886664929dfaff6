/*
 * Shows copies of one component as children, reusing them through a pool. A plain list has a child
 * for each index, while a virtual one maps the slots in view to items and hands the items of slots
 * that leave to slots that enter. Scrolling and layout both end in FillView, which asks
 * AssignSlots which slots need an item and then calls the renderer for the new ones. The slot
 * geometry rests on itemSize, which must be measured before the list turns virtual.
 */
#include "platform/toolkit/UiList.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/toolkit/UiPackage.h"
#include "platform/toolkit/UiScrollPane.h"

namespace Kiln {

UiList::UiList() {
    UiLayout column;
    column.kind = UiLayout::Kind::Column;
    SetLayout(column);
}

// Pooled items are no longer children, so they are destroyed here by hand. The pool is emptied
// before the first is destroyed, so code that runs during the destruction finds no half-dead
// entries.
void UiList::OnTearDown() {
    slots.clear();
    for (const auto& item : std::exchange(pool, {})) DestroyNow(item);
    UiComponent::OnTearDown();
}

// Entries that have become empty are dropped on the way. With none left, a new item is made, and
// one that is not a component is destroyed before the throw so that it does not linger.
Ref<UiComponent> UiList::TakeFromPool() {
    while (!pool.empty()) {
        const Ref<UiComponent> item = pool.back();
        pool.pop_back();
        if (item) return item;
    }
    const Ref<UiObject> made = UiPackage::Create(itemUrl);
    if (const Ref<UiComponent> item = made.As<UiComponent>()) return item;
    DestroyNow(made);
    throw std::runtime_error("List \"" + Name() + "\" cannot make its item \"" + itemUrl + "\"");
}

void UiList::PutInPool(const Ref<UiObject>& item) {
    pool.push_back(item.As<UiComponent>());
    RemoveChild(item);
}

Ref<UiComponent> UiList::AddItemFromPool() {
    const Ref<UiComponent> item = TakeFromPool();
    AddChild(item);
    return item;
}

void UiList::RemoveChildrenToPool() {
    slots.clear();
    virtualCount = 0;
    Batch([&] {
        while (ChildCount() > 0) PutInPool(GetChildAt(ChildCount() - 1));
    });
}

void UiList::Render(int index, const Ref<UiComponent>& item) const {
    if (item) Guard("UiList::itemRenderer", [&] { itemRenderer(index, item); });
}

void UiList::SetItemCount(int count) {
    count = std::max(count, 0);
    // While `filling` is set, FillView returns at once. The former value is put back, not plain
    // false, so a call from inside a running fill does not lift that fill's own lock.
    if (isVirtual) {
        // Items are rendered once, below, and not also while the new length moves the view.
        const bool wasFilling = std::exchange(filling, true);
        virtualCount = count;
        Arrange();
        filling = wasFilling;
    } else {
        // Surplus goes from the end: from 5 children to 2, those at 4, 3 and 2 are pooled, and the
        // first two keep their index.
        Batch([&] {
            while (ChildCount() > count) PutInPool(GetChildAt(ChildCount() - 1));
            for (int missing = count - ChildCount(); missing > 0; --missing) AddItemFromPool();
        });
    }
    RefreshItems();
}

void UiList::RefreshItems() {
    if (isVirtual) return FillView(true);
    for (int index = 0; index < ChildCount(); ++index) Render(index, ItemAt(index));
}

void UiList::SetVirtual() {
    if (isVirtual) return;
    if (!ScrollPane()) throw std::logic_error("List \"" + Name() + "\" must scroll to be virtual");
    // One item is taken out, or made, just to be measured, and goes back for the first slot to
    // use. PlaceChildren does not measure again once the list is virtual, so the item address must
    // be set by now.
    RemoveChildrenToPool();
    pool.push_back(TakeFromPool());
    itemSize = pool.back()->Size();
    isVirtual = true;
    Arrange();
}

void UiList::SetVirtualAndLoop() {
    SetVirtual();
    looping = true;
    Arrange();
}

void UiList::SetSnapping(bool value) {
    snapping = value;
    Arrange();
}

Ref<UiComponent> UiList::ItemAt(int index) const {
    if (!isVirtual) return GetChildAt<UiComponent>(index);
    // In a looping list two slots can stand for one index: with 3 items, slots -1 and 2 are both
    // index 2. The map is ordered, so the lowest slot wins.
    for (const auto& [slot, item] : slots) {
        if (IndexOfSlot(slot) == index) return item;
    }
    return nullptr;
}

int UiList::IndexOfItem(const Ref<UiObject>& item) const {
    if (!isVirtual) return ChildIndex(item);
    for (const auto& [slot, candidate] : slots) {
        if (item && candidate.Get() == item.Get()) return IndexOfSlot(slot);
    }
    return -1;
}

void UiList::ScrollToView(int index, bool animated, bool atStart) {
    const Ref<UiScrollPane> pane = ScrollPane();
    if (!pane || index < 0 || index >= ItemCount()) return;

    const UiAxis axis = pane->Axis();
    const Ref<UiObject> child = isVirtual ? nullptr : GetChildAt(index);
    const Vec2 corner = child ? child->Position() - child->OriginInBox() : SlotCorner(index);
    // These are the scroll positions that put the item at the start and at the end of the view.
    // With a view of 100 and an item of 30 at 150, they are 150 and 80: from 0 it scrolls to 80,
    // from 100 it stays, from 200 it goes back to 150. An item longer than the view shows its
    // start.
    const float asFirst = (corner - Layout().padding.Near())[axis];
    const float asLast = (corner + (child ? child->Size() : itemSize) + Layout().padding.Far() - Size())[axis];
    pane->ScrollTo(atStart || snapping ? asFirst : std::min(std::max(pane->Position(), asLast), asFirst), animated);
}

void UiList::ResizeToFit() {
    Vec2 content{0};
    Batch([&] { content = PlaceChildren(); });
    if (Layout().kind == UiLayout::Kind::Row)
        SetWidth(content.x);
    else
        SetHeight(content.y);
}

// Climbs from what was hit to the direct child that holds it. A click on the list's own background
// runs out of parents and raises nothing.
void UiList::OnClicked(UiEvent& event) {
    UiObject* item = event.target.Get();
    while (item && item->parent != this) item = item->parent;
    if (!item) return;
    event.item = item;
    onClickItem.Raise(event);
}

int UiList::SlotsPerLine() const {
    return ScrollPane()->Axis() == kUiVertical ? ColumnsFor(itemSize.x, 1) : 1;
}

// The second modulo is for negative slots, as % keeps the sign: with 5 items, slot -1 gives -1,
// then 4, then 4.
int UiList::IndexOfSlot(int slot) const {
    return virtualCount > 0 ? (slot % virtualCount + virtualCount) % virtualCount : -1;
}

// At least 1, because SlotsInView divides by it.
float UiList::Pitch() const {
    return std::max((itemSize + Layout().gap)[ScrollPane()->Axis()], 1.0f);
}

Vec2 UiList::SlotCorner(int slot) const {
    const UiAxis along = ScrollPane()->Axis();
    const int across = 1 - along;
    const int perLine = SlotsPerLine();
    const int place = (slot % perLine + perLine) % perLine;
    const int line = (slot - place) / perLine;  // exact: slot - place is a whole number of lines
    const Vec2 step = itemSize + Layout().gap;

    Vec2 corner = BlockCorner(step * static_cast<float>(perLine) - Layout().gap);
    corner[across] += step[across] * static_cast<float>(place);
    corner[along] = Layout().padding.Near()[along] + Pitch() * static_cast<float>(line);
    return corner;
}

// A half-open range, in whole lines. With items of 40, a gap of 10 and a view of 100 scrolled to
// 45, it is 1 to 3: item 0 ended at 40, and item 3 starts at 150, past 145. A looping list leaves
// it unclamped, so slots may be negative.
std::pair<int, int> UiList::SlotsInView() const {
    if (virtualCount == 0) return {0, 0};
    const UiAxis axis = ScrollPane()->Axis();
    const float start = ScrollPane()->position - Layout().padding.Near()[axis];
    const int first = static_cast<int>(std::floor((start + Layout().gap[axis]) / Pitch())) * SlotsPerLine();
    const int end = static_cast<int>(std::ceil((start + Size()[axis]) / Pitch())) * SlotsPerLine();
    if (looping) return {first, end};
    return {std::clamp(first, 0, virtualCount), std::clamp(end, 0, virtualCount)};
}

/// Gives every slot in view an item, and answers the slots that have a new one.
std::vector<int> UiList::AssignSlots() {
    const auto [first, end] = SlotsInView();
    std::vector<Ref<UiComponent>> spare;
    std::erase_if(slots, [&](const auto& entry) {
        // An entry whose item has gone empty is erased too, so its slot counts as new below.
        const bool stays = entry.second && entry.first >= first && entry.first < end;
        if (!stays && entry.second) spare.push_back(entry.second);
        return !stays;
    });

    std::vector<int> fresh;
    for (int slot = first; slot < end; ++slot) {
        if (slots.contains(slot)) continue;
        slots[slot] = spare.empty() ? TakeFromPool() : spare.back();
        if (!spare.empty()) spare.pop_back();
        slots[slot]->PlaceCorner(SlotCorner(slot));
        fresh.push_back(slot);
    }
    if (fresh.empty() && spare.empty()) return fresh;

    Batch([&] {
        for (const auto& item : spare) PutInPool(item);
        // Walks a copy in slot order, so a change to `slots` while a child is added cannot break
        // the loop.
        for (const auto& [slot, item] : std::map(slots)) {
            if (item && IsAlive()) AddChild(item);
        }
    });
    return fresh;
}

void UiList::FillView(bool renderAll) {
    if (!isVirtual || filling || IsDestroying()) return;
    filling = true;
    std::vector<int> due;
    Guard("UiList::FillView", [&] { due = AssignSlots(); });
    // Released before rendering, so a renderer may scroll or resize the list. That can change
    // `slots`, hence the fresh lookup for each slot below.
    filling = false;

    if (renderAll) {
        due.clear();
        for (const auto& [slot, item] : slots) due.push_back(slot);
    }
    for (const int slot : due) {
        if (const auto found = slots.find(slot); found != slots.end()) Render(IndexOfSlot(slot), Ref(found->second));
    }
}

void UiList::OnScrolled() {
    FillView(false);
}

Vec2 UiList::PlaceChildren() {
    const Ref<UiScrollPane> pane = ScrollPane();
    if (!isVirtual && ChildCount() > 0) itemSize = GetChildAt(0)->Size();
    if (pane) pane->snapPitch = snapping ? Pitch() : 0;
    if (!isVirtual) return UiComponent::PlaceChildren();

    // Counts whole lines: 10 items at 3 per line make 4. The loop length keeps the gap after the
    // last line, so the first item follows at an even distance; the content length drops it.
    const float length = Pitch() * std::ceil(static_cast<float>(virtualCount) / static_cast<float>(SlotsPerLine()));
    pane->loopLength = looping ? length : 0;
    Vec2 content = Size();
    content[pane->Axis()] = length + (Layout().padding.Total() - Layout().gap)[pane->Axis()];

    for (const auto& [slot, item] : slots) {
        if (item) item->PlaceCorner(SlotCorner(slot));
    }
    FillView(false);
    return content;
}

}  // namespace Kiln
