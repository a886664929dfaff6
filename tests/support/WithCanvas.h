#pragma once

#include <stdexcept>
#include <string>

#include "platform/engine/assets/LayoutFile.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/scene/HostInput.h"
#include "platform/engine/scene/Inspector.h"
#include "support/EngineTest.h"

namespace Kiln::Testing {

/// Adds layouts and fingers to a fixture. Points are pixels from the top left, as the host gives them.
template <class Fixture>
class WithCanvas : public Fixture {
protected:
    using Kind = HostInputEvent::Kind;

    /// Puts a layout into the scene, and runs a frame.
    Ref<SceneObject> Show(const std::string& xml) {
        const Ref<SceneObject> object = Instantiate(BuildLayout(xml, Resources::Library()));
        this->Frame();
        return object;
    }

    /// The same for the children of a canvas that takes taps.
    Ref<SceneObject> ShowOnCanvas(const std::string& children) {
        return Show("<Canvas name='Canvas'><GraphicRaycaster/>" + children + "</Canvas>");
    }

    /// The `T` of the active object whose path ends so.
    template <class T>
    static Ref<T> The(const std::string& path) {
        return Scenes::Find(path)->GetComponent<T>();
    }

    static std::optional<VisibleObject> Visible(const std::string& path) {
        for (const VisibleObject& object : Inspector::VisibleObjects()) {
            if (("/" + object.path).ends_with("/" + path)) return object;
        }
        return std::nullopt;
    }

    static Rect RectOf(const std::string& path) {
        if (const auto object = Visible(path)) return object->rect;
        throw std::runtime_error("not visible: " + path);
    }

    static Vec2 CentreOf(const std::string& path) { return RectOf(path).Center(); }

    /// Each of these runs a frame for each event.
    void Send(HostInputEvent event) {
        HostInput::Push(std::move(event));
        this->Frame();
    }
    void Press(Vec2 at, int pointer = 0) { Send({.kind = Kind::PointerDown, .pointer = pointer, .position = at}); }
    void MoveTo(Vec2 at, int pointer = 0) { Send({.kind = Kind::PointerMove, .pointer = pointer, .position = at}); }
    void Lift(Vec2 at, int pointer = 0) { Send({.kind = Kind::PointerUp, .pointer = pointer, .position = at}); }
    void Tap(Vec2 at) {
        Press(at);
        Lift(at);
    }
    void TapOn(const std::string& path) { Tap(CentreOf(path)); }
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Press(from);
        for (int step = 1; step <= steps; ++step) MoveTo(glm::mix(from, to, static_cast<float>(step) / steps));
        Lift(to);
    }
    void HitKey(int key) {
        Send({.kind = Kind::KeyDown, .key = key});
        Send({.kind = Kind::KeyUp, .key = key});
    }
};

MATCHER_P2(IsAt, x, y, "") {
    *result_listener << "it is at " << arg.x << ", " << arg.y;
    return glm::distance(Vec2(arg), Vec2(x, y)) < 0.1f;
}

MATCHER_P4(IsRect, x, y, width, height, "") {
    *result_listener << "it is " << arg.x << ", " << arg.y << ", " << arg.width << " x " << arg.height;
    return glm::distance(Vec4(arg.x, arg.y, arg.width, arg.height), Vec4(x, y, width, height)) < 0.1f;
}

}  // namespace Kiln::Testing
