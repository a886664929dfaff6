#pragma once

#include "demos/Namespaces.h"
#include "framework/ui/BaseUI.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Dropdown.h"
#include "platform/engine/canvas/InputField.h"
#include "platform/engine/canvas/ScrollRect.h"
#include "platform/engine/canvas/Scrollbar.h"
#include "platform/engine/canvas/Slider.h"
#include "platform/engine/canvas/Toggle.h"

namespace KilnDemos {

class TestUI3 final : public Component {
public:
    Ref<Dropdown> dropdown;
    Ref<Image> image;

    KILN_FIELDS(TestUI3, Component, dropdown, image)
};

class TestUI2 final : public Component {
public:
    Ref<Image> image;
    Ref<Button> button;
    Ref<TestUI3> testUI3;

    KILN_FIELDS(TestUI2, Component, image, button, testUI3)
};

/// A page without behaviour: its widgets, and the two nested groups, are targets for UI automation.
class TestUI final : public BaseUI {
public:
    std::string GetUIType() const override { return "TestUI"; }

    std::vector<Ref<Button>> buttons;
    std::vector<Ref<Dropdown>> dropdowns;
    std::vector<Ref<Image>> images;
    std::vector<Ref<InputField>> inputFields;
    Ref<Scrollbar> scrollbar;
    Ref<Slider> slider;
    Ref<Toggle> toggle;
    Ref<Transform> scrollViewContent;
    Ref<TestUI2> testUI2;

    KILN_FIELDS(TestUI, TreeNodeMono, buttons, dropdowns, images, inputFields, scrollbar, slider, toggle,
                scrollViewContent, testUI2)
};

}  // namespace KilnDemos
