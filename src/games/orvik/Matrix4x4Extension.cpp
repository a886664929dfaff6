/*
 * Converts between matrices and flat or nested numbers; the row forms are the column forms applied
 * to a transposed matrix.
 */
#include "games/orvik/Matrix4x4Extension.h"

#include <bit>
#include <stdexcept>

namespace Orvik::Matrix4x4Extension {

Numbers ToArray(const Mat4& matrix) {
    Numbers array;
    // The first subscript is the column: index 6 is column 1, row 2.
    for (int index = 0; index < std::ssize(array); ++index) array[index] = matrix[index / 4][index % 4];
    return array;
}

Mat4 SetArray(Mat4 matrix, std::span<const float> array) {
    constexpr int kCount = std::tuple_size_v<Numbers>;
    if (array.size() < kCount) throw std::invalid_argument("a matrix needs 16 numbers");
    // All 16 cells are overwritten, so nothing of the incoming matrix remains.
    for (int index = 0; index < kCount; ++index) matrix[index / 4][index % 4] = array[index];
    return matrix;
}

Grid ToArray2(const Mat4& matrix) {
    return std::bit_cast<Grid>(ToRowArray(matrix));
}

Mat4 SetArray2(Mat4 matrix, const Grid& grid) {
    return SetRowArray(matrix, std::bit_cast<Numbers>(grid));
}

Numbers ToRowArray(const Mat4& matrix) {
    return ToArray(glm::transpose(matrix));
}

Mat4 SetRowArray(Mat4 matrix, std::span<const float> array) {
    return glm::transpose(SetArray(matrix, array));
}

}  // namespace Orvik::Matrix4x4Extension
