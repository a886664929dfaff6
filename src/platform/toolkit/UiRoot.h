#pragma once

#include "platform/toolkit/UiComponent.h"

namespace Kiln {

class AudioClip;
class Camera;
class UiStage;

/// The component that fills the screen. It outlasts scenes; after `Dispose`, the next `Get` makes a new one.
class UiRoot final : public UiComponent {
public:
    static Ref<UiRoot> Get();
    static Ref<UiRoot> IfCreated();

    /// The root is always this high, 1624 at first; its width follows the screen's shape.
    void SetDesignHeight(float height);

    /// Screen pixels to a root unit.
    float PixelsPerUnit() const;

    /// The camera that draws the toolkit, and nothing else.
    Ref<Camera> StageCamera() const;

    /// What a tap at this point would land on; empty for nothing.
    Ref<UiObject> ObjectAt(Vec2 rootPoint);

    /// Plays at `soundVolume`, unless `soundMuted`. Buttons and transitions sound through here.
    void PlaySound(const Ref<AudioClip>& clip);

    bool soundMuted = false;
    float soundVolume = 1;

    /// Kept for the game; the toolkit itself never vibrates.
    bool vibrationOn = true;

protected:
    void OnTearDown() override;

private:
    void Open();
    void FitScreen();

    Ref<UiStage> stage;
    float designHeight = 1624;
};

/// Joins the toolkit to the inspector. Once for each `Runtime`.
void RegisterToolkit();

}  // namespace Kiln
