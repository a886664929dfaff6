#pragma once

#include <map>
#include <vector>

#include "platform/toolkit/UiComponent.h"

namespace Kiln {

/// A component whose children are copies of one component, kept in a pool while unused.
class UiList : public UiComponent {
public:
    UiList();

    void SetItemUrl(std::string url) { itemUrl = std::move(url); }

    /// Fills the item that stands for an index. A virtual list reuses its items for other indices.
    Delegate<void(int index, Ref<UiComponent> item)> itemRenderer;

    /// Adds or pools items, and renders all that exist, in order, inside the call.
    void SetItemCount(int count);
    int ItemCount() const { return isVirtual ? virtualCount : ChildCount(); }

    /// Renders the existing items again, inside the call.
    void RefreshItems();

    /// From now on only the items in view exist. It must scroll, and its items be of one size.
    void SetVirtual();

    /// Virtual, and the first item follows the last.
    void SetVirtualAndLoop();

    /// Whether scrolling comes to rest on whole items.
    void SetSnapping(bool value);

    /// For a list that is not virtual. These do not call the renderer.
    Ref<UiComponent> AddItemFromPool();
    void RemoveChildrenToPool();

    /// Empty while a virtual list has that index out of view.
    Ref<UiComponent> ItemAt(int index) const;

    /// -1 when it is none of its items.
    int IndexOfItem(const Ref<UiObject>& item) const;

    /// Scrolls as little as shows the item; with `atStart`, or when snapping, so that it comes first.
    void ScrollToView(int index, bool animated = false, bool atStart = false);

    /// Takes the size of its items, along the direction in which they line up.
    void ResizeToFit();

    UiListeners onClickItem;

protected:
    void OnTearDown() override;
    void OnClicked(UiEvent& event) override;
    Vec2 PlaceChildren() override;
    void OnScrolled() override;

private:
    Ref<UiComponent> TakeFromPool();
    void PutInPool(const Ref<UiObject>& item);
    void Render(int index, const Ref<UiComponent>& item) const;

    // A slot is a place in a virtual list: an index, or in a looping list any whole number.
    int SlotsPerLine() const;
    int IndexOfSlot(int slot) const;
    float Pitch() const;
    Vec2 SlotCorner(int slot) const;
    std::pair<int, int> SlotsInView() const;
    std::vector<int> AssignSlots();
    void FillView(bool renderAll);

    std::string itemUrl;
    std::vector<Ref<UiComponent>> pool;
    std::map<int, Ref<UiComponent>> slots;
    Vec2 itemSize{0};
    int virtualCount = 0;
    bool isVirtual = false;
    bool looping = false;
    bool snapping = false;
    bool filling = false;
};

}  // namespace Kiln
