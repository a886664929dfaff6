#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Kiln::Pack {

/// One step in shaping a body: a rounded solid that is added to it, cut out of it, or only colours it.
struct Lump {
    enum class Use { Add, Cut, Paint };

    Use use = Use::Add;
    /// From the lump's own space, in which it is centred, to the body's. It must not scale.
    glm::mat4 place{1};
    /// An ellipsoid's radii, and by how much its halves are drawn apart along each axis.
    glm::vec3 radii{1};
    glm::vec3 stretch{0};
    /// Over what distance it melts into what is there already.
    float blend = 0;
    glm::vec3 color{1};
};

/// Triangles whose corners run anticlockwise when seen from outside.
struct Skin {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec3> colors;  ///< As displayed, and darker in hollows and on undersides.
    std::vector<std::uint32_t> indices;
};

/// The smooth surface of the lumps, applied in order. It is sampled `detail` apart, and where it is flat and evenly
/// coloured its triangles are then merged into larger ones that keep as close to it as drawn (see Simplify.h).
/// Throws std::invalid_argument when that would be none, or far too many.
Skin Sculpt(const std::vector<Lump>& lumps, float detail);

}  // namespace Kiln::Pack
