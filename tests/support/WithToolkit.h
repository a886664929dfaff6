#pragma once

#include "platform/engine/scene/HostInput.h"
#include "platform/engine/text/Fonts.h"
#include "platform/toolkit/Ui.h"
#include "support/graphics/Screenshot.h"
#include "support/graphics/SystemFonts.h"

namespace Kiln::Testing {

/// Adds the toolkit, a full font and a finger to a fixture. Code that asks a component for a child, controller,
/// transition or label that it lacks fails the test. Points are root units, which are pixels here.
/// Link `kiln_test_graphics`.
template <class Fixture>
class WithToolkit : public Fixture {
protected:
    void OnStart() override {
        Fixture::OnStart();
        RegisterToolkit();
        Fonts::SetDefaultLoader([] { return Font::FromBytes("Sans", SystemTextFont()); });
        UiComponent::LookupFailed().Add([](const std::string& problem) { ADD_FAILURE() << problem; });
    }

    void Finger(HostInputEvent::Kind kind, Vec2 point) {
        HostInput::Push({.kind = kind, .position = point});
        this->Frame();
    }

    void Tap(Vec2 point) {
        Finger(HostInputEvent::Kind::PointerDown, point);
        Finger(HostInputEvent::Kind::PointerUp, point);
    }
    void Tap(const Ref<UiObject>& object) { Tap(object->StageBounds().Center()); }

    /// One step a frame; the finger lifts after resting for `restFrames`.
    void Drag(Vec2 from, Vec2 to, int steps = 10, int restFrames = 0) {
        Finger(HostInputEvent::Kind::PointerDown, from);
        for (int step = 1; step <= steps; ++step)
            Finger(HostInputEvent::Kind::PointerMove, from + (to - from) * (1.0f * step / steps));
        this->Frames(restFrames);
        Finger(HostInputEvent::Kind::PointerUp, to);
    }

    /// Also writes build/<preset>/shots/<name>.png.
    Screenshot Shot(std::string_view name) {
        UseGraphics();
        Screenshot shot;
        shot.Save(name);
        return shot;
    }
};

}  // namespace Kiln::Testing
