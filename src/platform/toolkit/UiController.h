#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Object.h"

namespace Kiln {

class UiComponent;
struct UiControllerNode;
struct UiPageBinding;

/// A component's switch between numbered pages, which show, hide and restyle its descendants.
class UiController final : public Object {
public:
    UiController(UiComponent& owner, std::shared_ptr<const UiControllerNode> node);

    const std::string& Name() const;
    int Selected() const { return selected; }

    /// Nothing when the page is selected already. Otherwise it updates the objects, stops the old page's transition,
    /// starts the new one's and raises `onChanged`.
    void Select(int page);

    /// Updates the objects only.
    void SelectSilently(int page);

    Event<void()> onChanged;

private:
    friend class UiBuilder;

    /// Brings one object up to date with `changed`, or with all its controllers for null.
    static void Apply(const UiPageBinding& binding, const UiController* changed);

    UiComponent& owner;
    std::shared_ptr<const UiControllerNode> node;
    std::vector<std::shared_ptr<const UiPageBinding>> bindings;
    int selected;
};

}  // namespace Kiln
