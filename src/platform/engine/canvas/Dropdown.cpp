/*
 * Keeps a list of texts with one chosen index and builds a temporary popup to choose from. Show
 * creates a cover under the root canvas, a list on it and one row for each option; a click on a
 * row calls Hide and then SetValue. The popup reference doubles as the open state, so Hide has to
 * clear it before Show can build again. Since the rows are made from the options at that moment,
 * changes to the options close the popup first.
 */
#include "platform/engine/canvas/Dropdown.h"

#include <algorithm>

#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/GraphicRaycaster.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/ScrollRect.h"

namespace Kiln {
namespace {

constexpr int kListSortingOrder = 30000;
constexpr float kListGap = 6;
constexpr float kItemInset = 24;
constexpr float kChosenItemAlpha = 0.14f;

/// A row as wide as its parent, `top` below that one's upper edge.
Ref<RectTransform> MakeRow(std::string name, RectTransform& parent, float top, float height) {
    const Ref<RectTransform> row = RectTransform::Create(std::move(name), parent.GetTransform());
    row->SetAnchors({0, 1}, {1, 1});
    row->SetPivot({0.5f, 1});
    row->SetSizeDelta({0, height});
    row->SetAnchoredPosition({0, -top});
    return row;
}

/// An opaque likeness of `model`; plain white without one.
Ref<Image> AddBackground(RectTransform& area, const Ref<Image>& model) {
    const Ref<Image> background = area.Host().AddComponent<Image>();
    if (model) {
        background->SetSprite(model->GetSprite());
        background->SetColor(model->GetColor().WithAlpha(1));
    }
    return background;
}

}  // namespace

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    // Open rows were built from the old options and hold their indices, so the list must go before
    // the options change.
    Hide();
    options.insert(options.end(), more.begin(), more.end());
    ShowCaption();
}

void Dropdown::ClearOptions() {
    Hide();
    options.clear();
    // Set directly rather than through SetValue, which would raise the event. With no options
    // left, ShowCaption finds index 0 out of range and shows an empty text.
    value = 0;
    ShowCaption();
}

void Dropdown::SetValue(int index, bool notify) {
    // The outer max comes last so that an empty list gives 0: its upper bound is -1. With three
    // options, 7 becomes 2 and -4 becomes 0.
    index = std::max(0, std::min(index, static_cast<int>(options.size()) - 1));
    if (value == index) return;
    value = index;
    ShowCaption();
    if (notify) onValueChanged.Raise(value);
}

void Dropdown::Show() {
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    // An open popup is kept as it is, so a second click builds no second list.
    if (popup || options.empty() || !canvas || !IsActiveAndEnabled()) return;
    const Ref<RectTransform> cover = MakePopup(canvas->Root().GetTransform());
    popup = cover->GetSceneObject();

    const Ref<RectTransform> list = MakeList(*cover);
    const int count = static_cast<int>(options.size());
    // As tall as all rows together, while the list itself stops at maxListHeight: ten rows of 80
    // make 800 inside a list of 520.
    const Ref<RectTransform> content = MakeRow("Content", *list, 0, itemHeight * static_cast<float>(count));
    for (int index = 0; index < count; ++index) MakeItem(*content, index);
    list->Host().AddComponent<ScrollRect>()->movementType = ScrollRect::MovementType::Clamped;
}

void Dropdown::Hide() {
    // Emptied before anything else happens, so IsExpanded is already false while the popup is
    // switched off, and a nested call finds nothing to close.
    const Ref<SceneObject> closing = std::exchange(popup, nullptr);
    if (!closing || closing->IsDestroying()) return;
    closing->SetActive(false);
    Destroy(closing);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (Accepts(eventData)) Show();
}

void Dropdown::OnCreate() {
    Selectable::OnCreate();
    if (!captionText) captionText = GetComponentInChildren<Text>(true);
    ShowCaption();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The popup hangs below the root canvas, not below this object, so it would stay on the screen
    // if it were not closed here.
    Hide();
}

void Dropdown::ShowCaption() {
    // Checks both ends, because the value may not fit the options, as when there are none.
    const bool chosen = value >= 0 && value < static_cast<int>(options.size());
    if (captionText) captionText->SetText(chosen ? options[value] : "");
}

/// A clear cover over the whole canvas, which closes the list when it is tapped.
Ref<RectTransform> Dropdown::MakePopup(const Ref<Transform>& parent) {
    const Ref<RectTransform> cover = RectTransform::Create("DropdownCover", parent);
    cover->Stretch();
    SceneObject& object = cover->Host();
    object.AddComponent<IgnoreLayout>();
    const Ref<Canvas> canvas = object.AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(canvas->Root().SortingLayerName());
    canvas->SetSortingOrder(kListSortingOrder);
    // A canvas that overrides sorting is left out of its parent's draw list, so the parent's
    // raycaster does not find the rows. This one does.
    object.AddComponent<GraphicRaycaster>();
    object.AddComponent<Button>()->onClick.Add({this, &Dropdown::Hide});
    return cover;
}

/// Below the dropdown, or above it when there is no room.
Ref<RectTransform> Dropdown::MakeList(RectTransform& cover) {
    // Measured in the cover's space, so the dropdown's edges can be compared with the cover's
    // rectangle and used for the list's position.
    const Rect own = GetRectTransform()->BoundsIn(cover.Host().RawTransform());
    const float height = std::min(itemHeight * static_cast<float>(options.size()), maxListHeight);
    // The list's lower edge if it opens downward, with y pointing up. A dropdown whose lower edge
    // is at 100 and a list of height 240 give 100 - 6 - 240 = -146, which fits if the cover
    // reaches down that far.
    const float below = own.y - kListGap - height;
    const float bottom = below >= cover.GetRect().y ? below : own.Max().y + kListGap;

    const Ref<RectTransform> list = RectTransform::Create("DropdownList", cover.GetTransform());
    list->SetSizeDelta({own.width, height});
    list->SetAnchoredPosition({own.Center().x, bottom + height / 2});
    AddBackground(*list, GetComponent<Image>());
    return list;
}

void Dropdown::MakeItem(RectTransform& list, int index) {
    const Ref<RectTransform> row =
        MakeRow("Item" + std::to_string(index), list, itemHeight * static_cast<float>(index), itemHeight);
    const Color ink = captionText ? captionText->GetColor() : Color::Black();
    // Only the sprite of the model survives, as the colour is replaced by the caption's. Rows not
    // chosen get alpha 0: they are not drawn, yet a raycast still hits them, because it does not
    // look at alpha.
    AddBackground(*row, GetComponent<Image>())->SetColor(ink.WithAlpha(index == value ? kChosenItemAlpha : 0));
    row->Host().AddComponent<Button>()->onClick.Add({this, [this, index] {
                                                         // Closing comes first, so listeners of the change
                                                         // already see the dropdown closed. Choosing the
                                                         // current option again closes the list without an
                                                         // event.
                                                         Hide();
                                                         SetValue(index);
                                                     }});

    const Ref<RectTransform> area = RectTransform::Create("Label", row->GetTransform());
    area->Stretch({kItemInset, 0});
    const Ref<Text> label = area->Host().AddComponent<Text>();
    label->SetText(options[index]);
    label->SetColor(ink);
    label->SetAlign(TextAlign::Left);
    label->SetWrap(false);
    label->SetOverflow(TextOverflow::Ellipsis);
    if (captionText) {
        label->SetFont(captionText->GetFont());
        label->SetFontSize(captionText->FontSize());
    }
}

}  // namespace Kiln
