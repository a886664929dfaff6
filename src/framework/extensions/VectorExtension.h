#pragma once

#include "framework/Framework.h"
#include "platform/engine/scene/Math.h"

namespace KavriFramework::VectorExtension {

/// The distance in that plane, less `offset`.
float DistanceXz(Vec3 a, Vec3 b, float offset = 0);
float DistanceXy(Vec3 a, Vec3 b, float offset = 0);

/// Both give `start` when the two points all but coincide.
Vec3 GetBetweenPoint(Vec3 start, Vec3 end, float percent = 0.5f);
Vec3 GetForwardPoint(Vec3 start, Vec3 end, float distance);

/// Logs the signed angle between the two, in degrees, both ways.
void GetAngle(Vec3 a, Vec3 b);
/// Places for a breakpoint: they have no effect.
inline void TestDot(Vec3 /*a*/, Vec3 /*b*/) {}
inline void TestCross(Vec3 /*a*/, Vec3 /*b*/) {}

}  // namespace KavriFramework::VectorExtension
