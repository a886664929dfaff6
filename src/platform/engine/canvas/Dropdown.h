#pragma once

#include <string>
#include <vector>

#include "platform/engine/canvas/Selectable.h"
#include "platform/engine/canvas/Text.h"

namespace Kiln {

/// A choice among texts. `captionText`, by default the first text below it, shows the chosen one. It builds its list
/// itself, above everything else, from its own sprite and the caption's style.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    const std::vector<std::string>& Options() const { return options; }
    void AddOptions(const std::vector<std::string>& more);
    /// The value becomes 0, without notice.
    void ClearOptions();

    /// The index of the chosen option.
    int Value() const { return value; }
    void SetValue(int index, bool notify = true);  ///< Clamped.

    bool IsExpanded() const { return static_cast<bool>(popup); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnCreate() override;
    void OnDisable() override;

    Event<void(int)> onValueChanged;

private:
    void ShowCaption();
    Ref<RectTransform> MakePopup(const Ref<Transform>& parent);
    Ref<RectTransform> MakeList(RectTransform& cover);
    void MakeItem(RectTransform& list, int index);

    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    float itemHeight = 80;
    float maxListHeight = 520;

    Ref<SceneObject> popup;

    KILN_FIELDS(Dropdown, Selectable, options, value, captionText, itemHeight, maxListHeight)
};

}  // namespace Kiln
