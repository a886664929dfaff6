/*
 * Turns a node of a description into live objects, recursively. An object is made from the node's
 * kind, gets its settings, joins its parent and has its children built, and is then bound to the
 * controllers that its conditions name. A component's controllers exist before its children, which
 * look them up while they are being built. Nodes handed to the objects share ownership of the
 * whole description, so they outlive the builder.
 */
#include "platform/toolkit/UiBuilder.h"

#include "platform/toolkit/Ui.h"

namespace Kiln {
namespace {

Ref<UiObject> Make(UiKind kind) {
    switch (kind) {
        case kUiGraph: return New<UiGraph>();
        case kUiImage: return New<UiImage>();
        case kUiClip: return New<UiMovieClip>();
        case kUiText: return New<UiText>();
        case kUiLoader: return New<UiLoader>();
        case kUiGroup: return New<UiGroup>();
        case kUiButton: return New<UiButton>();
        case kUiProgress: return New<UiProgressBar>();
        case kUiList: return New<UiList>();
        default: return New<UiComponent>();
    }
}

// Called twice for an object, so that attributes that act on children wait until those exist. Both
// passes keep the sorted order of the settings.
void ApplySettings(UiObject& object, const UiNode& node, bool afterChildren) {
    for (const UiSetting& setting : node.settings) {
        if (setting.attribute->needsChildren == afterChildren) setting.attribute->set(object, setting.value);
    }
}

// Searches from the innermost component outwards, so a nearer controller hides an outer one of the
// same name.
void FindControllers(const std::vector<UiCondition>& conditions, const Ref<UiComponent>& innermost,
                     UiPageBinding::Controllers& found) {
    for (const UiCondition& condition : conditions) {
        Ref<UiController>& controller = found[condition.controller];
        for (Ref<UiComponent> scope = innermost; scope && !controller; scope = scope->Parent())
            controller = scope->FindController(condition.controller);
    }
}

}  // namespace

Ref<UiObject> UiBuilder::Build(const UiNode& node, UiComponent* parent, const Ref<UiGroup>& group) {
    const Ref<UiObject> object = Make(node.kind);
    object->SetName(node.name);
    const auto setUp = [&] {
        ApplySettings(*object, node, false);
        if (parent) parent->AddChild(object);
        object->group = group;
    };

    if ((node.kind & kUiContainers) != 0) {
        UiComponent& component = *object->AsComponent();
        // Holds the layout until the children are in, so it runs once rather than after each of
        // them.
        component.Batch([&] {
            setUp();
            Fill(component, node);
        });
    } else {
        setUp();
        // Members of a group become children of the group's parent, and merely refer to the group.
        for (const UiNode& member : node.children) Build(member, parent, object.As<UiGroup>());
    }
    ApplySettings(*object, node, true);
    BindToPages(*object, node);
    return object;
}

void UiBuilder::Fill(UiComponent& component, const UiNode& node) {
    for (const UiControllerNode& controller : node.controllers)
        component.controllers.push_back(New<UiController>(component, Share(controller)));
    for (const UiNode& child : node.children) Build(child, &component);
    for (const UiTransitionNode& transition : node.transitions)
        component.transitions.push_back(New<UiTransition>(component, Share(transition)));
}

void UiBuilder::BindToPages(UiObject& object, const UiNode& node) {
    if (node.showIf.empty() && node.variants.empty()) return;
    const auto binding = std::make_shared<UiPageBinding>();
    binding->object = &object;
    binding->node = Share(node);
    FindControllers(node.showIf, object.parent, binding->forShowing);
    // Variants may follow the object's own controllers, whereas `showIf` starts at the parent. The
    // parser accepts names by the same rule.
    for (const UiVariant& variant : node.variants)
        FindControllers(variant.conditions, object.AsComponent() ? object.AsComponent() : object.parent,
                        binding->forVariants);

    for (const auto* controllers : {&binding->forShowing, &binding->forVariants}) {
        for (const auto& [name, controller] : *controllers) {
            auto& bindings = controller->bindings;
            // A controller in both maps gets the binding once. Looking at the last entry is
            // enough, since nothing else is added in between.
            if (bindings.empty() || bindings.back() != binding) bindings.push_back(binding);
        }
    }
    UiController::Apply(*binding, nullptr);
}

}  // namespace Kiln
