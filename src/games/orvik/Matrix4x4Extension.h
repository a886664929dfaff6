#pragma once

#include <array>
#include <span>

#include "games/orvik/Orvik.h"
#include "platform/engine/scene/Math.h"

/// A matrix as plain numbers. The setters take the first 16 numbers, and throw for fewer.
namespace Orvik::Matrix4x4Extension {

using Numbers = std::array<float, 16>;
using Grid = std::array<std::array<float, 4>, 4>;  ///< [row][column]

/// Column by column.
Numbers ToArray(const Mat4& matrix);
Mat4 SetArray(Mat4 matrix, std::span<const float> array);

Grid ToArray2(const Mat4& matrix);
Mat4 SetArray2(Mat4 matrix, const Grid& grid);

/// Row by row.
Numbers ToRowArray(const Mat4& matrix);
Mat4 SetRowArray(Mat4 matrix, std::span<const float> array);

}  // namespace Orvik::Matrix4x4Extension
