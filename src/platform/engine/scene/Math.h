#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The world is left-handed: X right, Y up, Z forward. Angles are in degrees.
// glm's types are not zeroed by default: write `Vec3 v{}`.

namespace Kiln {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Quat kNoRotation{1, 0, 0, 0};

/// Turns about Z, then X, then Y.
Quat FromEuler(Vec3 degrees);

/// Each angle in [0, 360).
Vec3 ToEuler(Quat rotation);

/// Into [0, 360).
float WrapDegrees(float degrees);

/// Straight alpha, each channel 0 to 1.
struct Color {
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    /// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", or a common name such as "red".
    static std::optional<Color> Parse(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color&) const = default;

    float r = 1, g = 1, b = 1, a = 1;
};

Color Lerp(Color from, Color to, float fraction);

/// `x` and `y` name the corner with the least coordinates.
struct Rect {
    static Rect FromCorners(Vec2 a, Vec2 b);

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(Vec2 point) const;
    Rect Intersection(const Rect& other) const;
    Rect Union(const Rect& other) const;
    bool operator==(const Rect&) const = default;

    float x = 0, y = 0, width = 0, height = 0;
};

struct Ray {
    Vec3 At(float distance) const { return origin + direction * distance; }

    Vec3 origin{};
    Vec3 direction{0, 0, 1};
};

}  // namespace Kiln
