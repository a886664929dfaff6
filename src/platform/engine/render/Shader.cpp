/*
 * Holds the shaders in a per-module registry that starts with the built-in ones and grows through
 * `Register`. Lookup is a linear search by exact name, and callers get pointers or references into
 * the registry itself.
 */
#include "platform/engine/render/Shader.h"

#include <deque>

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

// The test against 0 hides the line wholly at a cut-off of 0, where the small tolerance would
// still show u = 0.
constexpr const char* kRevealSource = R"(
uniform float _CutOff;
vec4 Shade(vec4 texel, vec4 color, vec2 uv) {
    return _CutOff > 0.0 && uv.x <= _CutOff + 0.0001 ? texel * color : vec4(0.0);
})";

// `outside` is the signed distance to the rounded edge, negative within. For a size of 100 by 50
// and a radius of 10, the point (50, 0) has `beyond` (10, -15), so `outside` is 10 + 0 - 10 = 0
// and coverage is one half.
constexpr const char* kRoundCornerSource = R"(
uniform vec4 _RoundedCorner, _BorderColor;
uniform float _BorderWidth, _Width, _Height, _Alpha;
vec4 Shade(vec4 texel, vec4 color, vec2 uv) {
    vec2 size = vec2(_Width, _Height);
    vec2 point = (uv - 0.5) * size;
    vec2 leftAndRight = point.y < 0.0 ? _RoundedCorner.xy : _RoundedCorner.wz;
    float radius = min(point.x < 0.0 ? leftAndRight.x : leftAndRight.y, 0.5 * min(size.x, size.y));
    vec2 beyond = abs(point) - 0.5 * size + radius;
    float outside = length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - radius;
    float pixel = max(length(dFdx(point)), 0.0001);
    float inBorder = _BorderWidth > 0.0 ? clamp(0.5 + (outside + _BorderWidth) / pixel, 0.0, 1.0) : 0.0;
    vec4 border = vec4(_BorderColor.rgb, 1.0) * _BorderColor.a * color.a;
    return mix(texel * color, border, inBorder) * clamp(0.5 - outside / pixel, 0.0, 1.0) * _Alpha;
})";

struct Library {
    // A deque, because appending to it leaves references to earlier shaders valid, as a vector
    // would not. "Sprites/Default" must stay first, since `Default` returns the front.
    std::deque<Shader> shaders{
        {.name = "Sprites/Default"},
        {.name = "Sprites/Additive", .additive = true},
        {.name = "Lines/Reveal", .source = kRevealSource},
        {.name = "Custom/UI/RoundConor", .source = kRoundCornerSource},
    };
};
PerModule<Library> library;

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& shader : library->shaders) {
        if (shader.name == name) return &shader;
    }
    return nullptr;
}

const Shader& Shader::Default() {
    return library->shaders.front();
}

const Shader& Shader::Register(Shader shader) {
    if (const Shader* present = Find(shader.name)) return *present;
    return library->shaders.emplace_back(std::move(shader));
}

}  // namespace Kiln
