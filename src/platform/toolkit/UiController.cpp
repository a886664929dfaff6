/*
 * Switches between pages and brings the bound objects in line. For a change, each binding works
 * out which of its object's attributes are concerned, sets them to the last variant that holds or
 * to the object's own value, and then decides whether the object is on the page. `Select` wraps
 * this in the pages' transitions and the event.
 */
#include "platform/toolkit/UiController.h"

#include <algorithm>

#include "platform/toolkit/UiComponent.h"
#include "platform/toolkit/UiPageBinding.h"
#include "platform/toolkit/UiTransition.h"

namespace Kiln {
namespace {

using Conditions = std::vector<UiCondition>;

bool AllHold(const Conditions& conditions, const UiPageBinding::Controllers& controllers) {
    // Conditions must hold together, while one matching page is enough within a condition. An
    // empty list holds, so an object without `showIf` is on every page.
    return std::ranges::all_of(conditions, [&](const UiCondition& condition) {
        const Ref<UiController>& controller = controllers.at(condition.controller);
        return controller && std::ranges::count(condition.pages, controller->Selected()) > 0;
    });
}

bool Mentions(const Conditions& conditions, const UiPageBinding::Controllers& controllers,
              const UiController* changed) {
    return std::ranges::any_of(conditions, [&](const UiCondition& condition) {
        return controllers.at(condition.controller).Get() == changed;
    });
}

/// The value that an attribute takes now; null when this change of page has no bearing on it.
const UiValue* ValueNow(const UiPageBinding& binding, const UiSetting& own, const UiController* changed) {
    const UiValue* value = &own.value;
    bool affected = false;
    for (const UiVariant& variant : binding.node->variants) {
        const auto setting = std::ranges::find(variant.settings, own.attribute, &UiSetting::attribute);
        if (setting == variant.settings.end()) continue;
        // Counts even when the variant does not hold now, because leaving its page has to restore
        // the value. Attributes that the changed controller has no part in are left alone.
        affected = affected || !changed || Mentions(variant.conditions, binding.forVariants, changed);
        // There is no early exit, so the last variant that holds wins.
        if (AllHold(variant.conditions, binding.forVariants)) value = &setting->value;
    }
    return affected ? value : nullptr;
}

}  // namespace

UiController::UiController(UiComponent& owner, std::shared_ptr<const UiControllerNode> given)
    : owner(owner), node(std::move(given)), selected(node->selected) {}

const std::string& UiController::Name() const {
    return node->name;
}

void UiController::Apply(const UiPageBinding& binding, const UiController* changed) {
    for (const UiSetting& own : binding.node->settings) {
        const UiValue* value = ValueNow(binding, own, changed);
        if (value && binding.object) own.attribute->set(*binding.object, *value);
    }
    if (binding.object) binding.object->SetOnPage(AllHold(binding.node->showIf, binding.forShowing));
}

void UiController::SelectSilently(int page) {
    // The new page is stored before the bindings are applied, since their conditions read it
    // through `Selected`.
    if (std::exchange(selected, page) == page) return;
    for (const auto& binding : bindings) Apply(*binding, this);
}

void UiController::Select(int page) {
    if (page == selected) return;
    const auto transitionOf = [this](int ofPage) {
        const auto found = node->transitions.find(ofPage);
        return found == node->transitions.end() ? nullptr : owner.FindTransition(found->second);
    };

    // Stopped before the objects change, so it cannot write over the new page's values.
    if (const Ref<UiTransition> old = transitionOf(selected)) old->Stop();
    SelectSilently(page);
    // Updating the objects may destroy this controller or select yet another page. In the latter
    // case the inner call has dealt with its own transition and event.
    if (!IsAlive() || selected != page) return;
    if (const Ref<UiTransition> next = transitionOf(page)) next->Play();
    onChanged.Raise();
}

}  // namespace Kiln
