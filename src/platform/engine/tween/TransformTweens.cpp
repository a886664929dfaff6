/*
 * Builds the tweens that animate a Transform. Moves, scales and turns hand a getter, a setter and
 * an end value to Tween::To. Punch computes its own path from the raw fraction and so goes through
 * Make.
 */
#include <algorithm>

#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/Tween.h"

namespace Kiln {
namespace {

Tween MoveAlong(int axis, const Ref<Transform>& target, float end, Seconds duration) {
    const auto set = [=](float value) {
        // Reads the position afresh and replaces one axis, so MoveX and MoveY can run on one
        // target together. The lambdas copy the Ref, so they outlive this call.
        Vec3 position = target->LocalPosition();
        position[axis] = value;
        target->SetLocalPosition(position);
    };
    return Tween::To(target, [=] { return target->LocalPosition()[axis]; }, set, end, duration);
}

float ShortestTurn(float from, float to) {
    // Adding and taking away 180 centres the wrapped angle on zero: from 350 to 10 is a turn of
    // 20, not -340.
    return WrapDegrees(to - from + 180) - 180;
}

}  // namespace

Tween Tween::Move(const Ref<Transform>& target, Vec3 end, Seconds duration) {
    return To(target, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration);
}

Tween Tween::MoveX(const Ref<Transform>& target, float end, Seconds duration) {
    return MoveAlong(0, target, end, duration);
}

Tween Tween::MoveY(const Ref<Transform>& target, float end, Seconds duration) {
    return MoveAlong(1, target, end, duration);
}

Tween Tween::Scale(const Ref<Transform>& target, Vec3 end, Seconds duration) {
    return To(target, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

Tween Tween::Scale(const Ref<Transform>& target, float end, Seconds duration) {
    return Scale(target, Vec3(end), duration);
}

Tween Tween::Rotate(const Ref<Transform>& target, Vec3 endDegrees, Seconds duration) {
    const auto nearestStart = [=] {
        Vec3 start = target->LocalEulerAngles();
        for (int axis = 0; axis < 3; ++axis)
            start[axis] = endDegrees[axis] - ShortestTurn(start[axis], endDegrees[axis]);
        return start;
    };
    return To(target, nearestStart, [=](Vec3 degrees) { target->SetLocalEulerAngles(degrees); }, endDegrees, duration);
}

Tween Tween::Punch(const Ref<Transform>& target, Vec3 punch, Seconds duration, int vibrato, float elasticity) {
    // At least one swing out and back; 10 per second for half a second makes 5.
    const int swings = std::max(2, static_cast<int>(vibrato * duration));
    // The peak of a swing as a share of `punch`. With 5 swings they are 1, -0.8, 0.6 and -0.4, the
    // negative ones also times `elasticity`. Both ends give 0, so the target starts and finishes
    // at home.
    const auto reach = [=](int swing) {
        if (swing <= 0 || swing >= swings) return 0.0f;
        const float strength = 1 - static_cast<float>(swing - 1) / static_cast<float>(swings);
        return swing % 2 == 1 ? strength : -strength * elasticity;
    };
    // Shared because two separate lambdas use it: one fills it when the tween begins, the other
    // reads it.
    auto home = std::make_shared<Vec3>();
    const auto apply = [=](float fraction, bool) {
        const float place = fraction * static_cast<float>(swings);
        const int swing = static_cast<int>(place);
        // Blends from one peak to the next; at place 1.5 the target is halfway between the first
        // and the second.
        target->SetLocalPosition(*home + punch * glm::mix(reach(swing), reach(swing + 1), glm::fract(place)));
    };
    // Linear keeps the swings equally long; the default ease would crowd them together at the
    // start.
    return Make(target, duration, [=] { *home = target->LocalPosition(); }, apply).SetEase(Ease::Linear);
}

}  // namespace Kiln
