#pragma once

#include <span>
#include <string_view>

#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {

/// The texts live as long as the controller.
struct AnimatorStateInfo {
    std::string_view layerName;
    std::string_view name;
    float normalizedTime = 0;  ///< 1 at the clip's end, and counting on from there.

    /// The state's name, or its full path "layer.state".
    bool IsName(std::string_view text) const;
};

/// Throws: a controller comes with a model and cannot be written in a layout.
void ParseField(std::string_view text, std::shared_ptr<const AnimatorController>& value, ReferenceResolver&);

/// Plays a controller on the transforms at and below its object, in game time. A property that no current state
/// moves returns to the pose it had when the animator first ran. Without a controller, every call does nothing.
class Animator final : public Component {
public:
    /// Null when it has none.
    const AnimatorController* Controller() const { return controller.get(); }

    /// Starts every layer in its first state, and every parameter at its default.
    void SetController(std::shared_ptr<const AnimatorController> value);

    std::span<const AnimatorParameter> Parameters() const;

    /// An unknown parameter reads as zero, and writing it does nothing.
    float GetFloat(std::string_view name) const { return static_cast<float>(Value(name)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(Value(name)); }
    bool GetBool(std::string_view name) const { return Value(name) != 0; }
    void SetFloat(std::string_view name, float value) { SetValue(name, value); }
    void SetInteger(std::string_view name, int value) { SetValue(name, value); }
    void SetBool(std::string_view name, bool value) { SetValue(name, value); }
    void SetTrigger(std::string_view name) { SetValue(name, 1); }

    /// Jumps to the first state of that name or full path; the pose follows in this frame's animation step.
    /// False when there is none.
    bool Play(std::string_view stateName, float normalizedTime = 0);

    int LayerCount() const { return static_cast<int>(cursors.size()); }

    /// Nameless for a layer that is missing or has no states.
    AnimatorStateInfo CurrentState(int layer) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Where a layer stands.
    struct Cursor {
        const AnimatorState* state = nullptr;
        double normalizedTime = 0;
    };

    /// One property of one transform, with every track that moves it.
    struct Binding {
        struct Driver {
            std::size_t layer;
            const AnimatorState* state;
            const AnimationTrack* track;
        };

        Ref<Transform> target;
        AnimatedProperty property;
        Vec4 rest;
        Vec4 shown;
        std::vector<Driver> drivers;  ///< In layer order.
    };

    const AnimatorParameter* FindParameter(std::string_view name) const;
    double Value(std::string_view name) const;
    void SetValue(std::string_view name, double value);

    void Step();
    void Advance(Cursor& cursor, Seconds elapsed);
    void TakeTransition(const AnimatorLayer& layer, Cursor& cursor);
    bool IsOpen(const AnimatorTransition& transition, std::size_t current, double normalizedTime) const;
    bool Holds(const AnimatorCondition& condition) const;

    void Bind();
    void BindTrack(const Binding::Driver& driver);
    void ApplyPose();

    std::shared_ptr<const AnimatorController> controller;

    std::vector<double> values;  ///< By parameter index.
    std::vector<Cursor> cursors;
    std::vector<Binding> bindings;
    bool isBound = false;
    bool isPoseStale = false;

    KILN_FIELDS(Animator, Component, controller)
};

}  // namespace Kiln
