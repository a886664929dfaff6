/*
 * Converts between Euler angles and quaternions, reads colours from text, and combines rectangles.
 * FromEuler and ToEuler must agree on the order of turns, since ToEuler picks its angles out of
 * the matrix that this order produces. The rectangle operations work on corners and go through
 * FromCorners, which accepts them in either order.
 */
#include "platform/engine/scene/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/base/Strings.h"

namespace Kiln {
namespace {

constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"black", "#000"},   {"white", "#fff"},     {"red", "#f00"},       {"green", "#008000"}, {"blue", "#00f"},
    {"yellow", "#ff0"},  {"orange", "#ffa500"}, {"purple", "#800080"}, {"cyan", "#0ff"},     {"magenta", "#f0f"},
    {"gray", "#808080"}, {"grey", "#808080"},   {"clear", "#0000"}};

}  // namespace

Quat FromEuler(Vec3 degrees) {
    const Vec3 radians = glm::radians(degrees);
    // A quaternion product applies its rightmost factor first, so the factors stand in the reverse
    // of the order of turning.
    return glm::angleAxis(radians.y, Vec3(0, 1, 0)) * glm::angleAxis(radians.x, Vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation) {
    const glm::mat3 basis = glm::mat3_cast(rotation);
    // For this order of turns the element holds minus the sine of X. Rounding can push it just
    // past 1, where `asin` would give NaN, hence the clamp.
    const float sinX = std::clamp(-basis[2][1], -1.0F, 1.0F);
    // With X near 90 or -90 degrees its cosine nears 0, and so do the elements that otherwise give
    // Y and Z. Both then turn about the same axis, so Z is set to 0 and Y takes the whole turn.
    const bool looksStraightUpOrDown = std::abs(sinX) > 0.99999F;
    const float y =
        looksStraightUpOrDown ? std::atan2(-basis[0][2], basis[0][0]) : std::atan2(basis[2][0], basis[2][2]);
    const float z = looksStraightUpOrDown ? 0 : std::atan2(basis[0][1], basis[1][1]);
    const Vec3 degrees = glm::degrees(Vec3(std::asin(sinX), y, z));
    return {WrapDegrees(degrees.x), WrapDegrees(degrees.y), WrapDegrees(degrees.z)};
}

float WrapDegrees(float degrees) {
    // `fmod` keeps the sign: -450 gives -90, which becomes 270.
    float wrapped = std::fmod(degrees, 360.0F);
    if (wrapped < 0) wrapped += 360;
    // Adding 360 to a tiny negative number rounds to exactly 360, which must come out as 0. NaN
    // fails both comparisons and gives 0 too.
    return wrapped > 0 && wrapped < 360 ? wrapped : 0;
}

std::optional<Color> Color::Parse(std::string_view text) {
    for (const auto& [name, value] : kNamedColors) {
        // A name is swapped for its hex form and then takes the same path as any other text.
        if (Strings::EqualsIgnoringCase(text, name)) text = value;
    }
    if (!text.starts_with('#')) return std::nullopt;
    std::string digits;
    // Up to four digits are doubled: "#f80" becomes "ff8800", and the next line adds "ff" for full
    // opacity.
    for (const char digit : text.substr(1)) digits.append(text.size() <= 5 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "ff";
    std::uint32_t bits = 0;
    const char* end = digits.data() + digits.size();
    // Wrong lengths end here, such as "#12", which has grown to "1122". Stopping before the end
    // means that some character was not a hex digit.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, bits, 16).ptr != end) return std::nullopt;
    const auto channel = [bits](int shift) { return static_cast<float>((bits >> shift) & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

Color Lerp(Color from, Color to, float fraction) {
    return {std::lerp(from.r, to.r, fraction), std::lerp(from.g, to.g, fraction), std::lerp(from.b, to.b, fraction),
            std::lerp(from.a, to.a, fraction)};
}

Rect Rect::FromCorners(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

bool Rect::Contains(Vec2 point) const {
    // The far edges are outside, so a point on the border of two adjoining rectangles belongs to
    // one of them.
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

Rect Rect::Intersection(const Rect& other) const {
    const Vec2 least = glm::max(Min(), other.Min());
    // Raising the far corner to `least` gives rectangles that do not meet an empty result. For X
    // spans 0 to 10 and 20 to 30, both corners land on 20; without it, FromCorners would swap them
    // and report a width of 10.
    return FromCorners(least, glm::max(least, glm::min(Max(), other.Max())));
}

Rect Rect::Union(const Rect& other) const {
    return FromCorners(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

}  // namespace Kiln
