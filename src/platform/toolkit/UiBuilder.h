#pragma once

#include <memory>
#include <vector>

#include "platform/toolkit/UiComponent.h"
#include "platform/toolkit/UiPageBinding.h"

namespace Kiln {

/// Makes the objects that a description's node stands for.
class UiBuilder {
public:
    explicit UiBuilder(std::shared_ptr<const UiDescription> description) : description(std::move(description)) {}

    Ref<UiObject> Build(const UiNode& node, UiComponent* parent = nullptr, const Ref<UiGroup>& group = nullptr);

private:
    /// A pointer into the description, which keeps all of it.
    template <class T>
    std::shared_ptr<const T> Share(const T& part) const {
        return {description, &part};
    }

    void Fill(UiComponent& component, const UiNode& node);
    void BindToPages(UiObject& object, const UiNode& node);

    std::shared_ptr<const UiDescription> description;
};

}  // namespace Kiln
