#pragma once

#include "platform/engine/scene/Math.h"

/// The arithmetic of scrolling content behind a view.
namespace Kiln::ScrollMath {

/// One step of a critically damped spring towards `target`, which it never passes. Updates `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

/// How far content follows a finger that has pulled it `overstretch` past its edge; of the same sign.
float RubberDelta(float overstretch, float viewSize);

/// `content`, grown around its pivot on each axis where it is smaller than the view.
Rect PadToView(Rect content, Vec2 viewSize, Vec2 contentPivot);

/// The move that makes `content` cover `view` again; zero on an axis where it does.
Vec2 OffsetToCover(const Rect& content, const Rect& view);

}  // namespace Kiln::ScrollMath
