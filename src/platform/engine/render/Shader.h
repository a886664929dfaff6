#pragma once

#include <string>
#include <string_view>

namespace Kiln {

/// A named way of colouring geometry. Built in are:
///  - "Sprites/Default": texture times colour;
///  - "Sprites/Additive": the same, added to what lies behind;
///  - "Lines/Reveal": shows only where u is below "_CutOff", so a line appears from its start;
///  - "Custom/UI/RoundConor": a rectangle of "_Width" by "_Height" over uv 0 to 1, with the radii "_RoundedCorner"
///    (anticlockwise from the bottom left), a border of "_BorderWidth" and "_BorderColor", and "_Alpha".
struct Shader {
    /// Null when unknown. The pointer lasts as long as the module. Main thread only.
    static const Shader* Find(std::string_view name);
    static const Shader& Default();
    /// A name that is taken keeps its shader.
    static const Shader& Register(Shader shader);

    std::string name;

    /// GLSL that defines `vec4 Shade(vec4 texel, vec4 color, vec2 uv)`; all colours are premultiplied. It reads the
    /// material's properties as `float` and `vec4` uniforms whose names begin with "_". Empty: texel times colour.
    std::string source;
    bool additive = false;
};

}  // namespace Kiln
