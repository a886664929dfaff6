#pragma once

#include <functional>

#include "pack/Clay.h"

namespace Kiln::Pack {

/// What a skin stands for at a point near it: how far the surface is, and its normal and displayed colour.
struct SurfaceSample {
    float distance = 0;
    glm::vec3 normal{0, 1, 0};
    glm::vec3 color{1};
};

/// Asked with the distance alone first, since most merges that fail already fail on that.
struct Surface {
    std::function<float(glm::vec3)> distance;
    std::function<SurfaceSample(glm::vec3)> sample;
};

/// How far a skin's triangles may stray from the surface, as drawn: their points from it, their interpolated normals
/// from its normals, and their interpolated colours from its colours.
struct Tolerance {
    float distance = 0;
    float normalDegrees = 0;
    float color = 0;  ///< In each channel, from 0 to 1.
    /// Between the points of a triangle at which that is checked.
    float spacing = 0;
};

/// Merges vertices into neighbours, across the shortest edges first, wherever every triangle then stays within
/// `tolerance` of `surface`. Vertices that remain keep their place, normal and colour, triangles keep their winding,
/// and a closed skin stays closed. A vertex on an edge with other than two triangles stays too.
Skin Simplified(const Skin& skin, const Surface& surface, const Tolerance& tolerance);

}  // namespace Kiln::Pack
