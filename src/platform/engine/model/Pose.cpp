/*
 * Splits a matrix into position, rotation and scale by measuring the columns of its basis.
 */
#include "platform/engine/model/Pose.h"

namespace Kiln {

Pose Pose::Of(const Mat4& matrix) {
    // In doubles, since the squares of large floats overflow.
    glm::dmat3 basis{glm::mat3(matrix)};
    glm::dvec3 scale(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2]));
    // A quaternion cannot mirror, so X takes the sign.
    if (glm::determinant(basis) < 0) scale.x = -scale.x;

    Pose pose{.position = Vec3(matrix[3]), .scale = Vec3(scale)};
    // Dividing by a zero scale would fill the rotation with NaN.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return pose;
    for (int axis = 0; axis < 3; ++axis) basis[axis] /= scale[axis];
    pose.rotation = glm::normalize(glm::quat_cast(glm::mat3(basis)));
    return pose;
}

}  // namespace Kiln
