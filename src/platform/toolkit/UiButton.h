#pragma once

#include <memory>

#include "platform/engine/tween/Tween.h"
#include "platform/toolkit/UiComponent.h"

namespace Kiln {

class UiResource;

/// A component that takes taps on its whole box and dips while pressed.
class UiButton : public UiComponent {
public:
    UiButton() { SetOpaque(true); }

    /// Of its child "title".
    std::string Title() const;
    void SetTitle(std::string_view title);

    /// The scale it is drawn at while pressed.
    void SetDip(float value) { dip = value; }
    void SetSound(std::shared_ptr<UiResource> value) { sound = std::move(value); }

protected:
    void DrawContent(const UiDrawContext& context) override;
    bool OnPressed(bool down) override;
    void OnClicked(UiEvent& event) override;

private:
    std::shared_ptr<UiResource> sound;
    Tween dipping;
    float dip = 0.94f;
    float drawnScale = 1;
};

}  // namespace Kiln
