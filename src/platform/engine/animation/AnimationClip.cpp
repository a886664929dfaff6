/*
 * Evaluates keyframe tracks at a given time, by holding, blending or curving between the two keys
 * around it.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Kiln {
namespace {

glm::vec4 Slerp(const glm::vec4& from, const glm::vec4& to, float t) {
    // The quaternion constructor takes w first, while the keys store it last.
    const glm::quat turned =
        glm::slerp(glm::quat(from.w, from.x, from.y, from.z), glm::quat(to.w, to.x, to.y, to.z), t);
    return {turned.x, turned.y, turned.z, turned.w};
}

glm::vec4 Hermite(const Keyframe& from, const Keyframe& to, float t) {
    const float span = to.time - from.time;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Tangents are per second but t runs from 0 to 1, so they are scaled by the seconds between
    // the keys.
    return (2 * t3 - 3 * t2 + 1) * from.value + (t3 - 2 * t2 + t) * span * from.outTangent +
           (3 * t2 - 2 * t3) * to.value + (t3 - t2) * span * to.inTangent;
}

}  // namespace

glm::vec4 AnimationTrack::Sample(float time) const {
    // Finds the first key strictly later than `time`, so a time that hits a key gives that key,
    // the last one if several share it.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin()) {
        return keys.front().value;
    }
    const Keyframe& previous = *std::prev(next);
    if (next == keys.end() || interpolation == KeyInterpolation::Step) {
        return previous.value;
    }
    // The divisor is above zero, since the next key is later than `time`. Keys at 0 and 2 s give
    // 0.25 at 0.5 s.
    const float t = (time - previous.time) / (next->time - previous.time);
    if (interpolation == KeyInterpolation::Cubic) {
        return Hermite(previous, *next, t);
    }
    return property == AnimatedProperty::LocalRotation ? Slerp(previous.value, next->value, t)
                                                       : glm::mix(previous.value, next->value, t);
}

float AnimationClip::Length() const {
    float length = 0;
    for (const AnimationTrack& track : tracks) {
        if (!track.keys.empty()) {
            length = std::max(length, track.keys.back().time);
        }
    }
    return length;
}

}  // namespace Kiln
