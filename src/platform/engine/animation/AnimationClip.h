#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Kiln {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };
enum class KeyInterpolation { Step, Linear, Cubic };

struct Keyframe {
    float time = 0;          ///< Seconds.
    glm::vec4 value{0};      ///< A vector in x, y, z, or a quaternion as x, y, z, w.
    glm::vec4 inTangent{0};  ///< Change per second; cubic tracks only.
    glm::vec4 outTangent{0};
};

/// The keys of one property of one object.
struct AnimationTrack {
    /// Child names from the animator's object down to the target, joined by "/"; empty for the object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    /// In ascending time. A track without keys is ignored.
    std::vector<Keyframe> keys;
    /// When not empty, leads to the target in place of `path`: an imported model's names may be missing or alike.
    std::vector<int> childIndices;

    /// The value at `time`, held before the first key and after the last. There must be a key.
    glm::vec4 Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;

    /// Seconds to the latest key.
    float Length() const;
};

}  // namespace Kiln
