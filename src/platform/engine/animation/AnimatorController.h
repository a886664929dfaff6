#pragma once

#include "platform/engine/animation/AnimationClip.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kiln {

/// A trigger is a flag that the transition it lets through switches off again.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorComparison { Equals, NotEqual, Greater, Less };

/// Compares a parameter with `value`; flags count as 0 and 1.
struct AnimatorCondition {
    /// The parameter's index in the controller, found by its name once, when the controller is built, so that a frame
    /// costs the conditions that it checks and not the lengths of their names.
    std::size_t parameter = 0;
    AnimatorComparison comparison = AnimatorComparison::Equals;
    double value = 1;
};

/// A cut to another state of the same layer, taken once all its conditions hold. States are given by their index in
/// the layer.
struct AnimatorTransition {
    std::optional<std::size_t> from;  ///< None for every state but `to` itself.
    std::size_t to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  ///< The normalised time that the current state must have reached.
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< None: the state moves nothing and counts as one second long.
    bool loop = false;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;            ///< The layer starts in the first.
    std::vector<AnimatorTransition> transitions;  ///< Tried in order; one a frame at most is taken.
};

/// What an `Animator` plays. Where two layers move the same property, the later one wins. Every index in it must be
/// valid; `Animator::SetController` throws `std::invalid_argument` otherwise.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// The clip of every state that has one, layer by layer; a clip used twice is listed twice.
    std::vector<std::shared_ptr<const AnimationClip>> Clips() const;
};

}  // namespace Kiln
