#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/render/GlName.h"

namespace Kiln {

class Material;

/// A linked GLSL ES 3.00 program. Only while drawing (see `Batcher::DrawCustom`).
class GlProgram {
public:
    /// The sources come without the version line and default to high precision, which the software driver runs
    /// fastest. Throws with the compiler's message.
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);

    void Use() const;
    /// -1 for a uniform that the program lacks.
    int Location(std::string_view uniform) const;
    /// Sets each `float` and `vec4` uniform whose name begins with "_" to the material's property, or to 0.
    void SetProperties(const Material& material) const;

private:
    struct Uniform {
        int location;
        unsigned type;
    };

    GlName program;
    std::map<std::string, Uniform, std::less<>> uniforms;
};

}  // namespace Kiln
